// reg: the registry from the command line.
#include "platform/tools/RegCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    return platform::reg::RunRegCommand(
        std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
