// zfkey: creates, provisions, inserts and removes virtual USB keys.
#include "sim/usbkey/ZfKeyTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return usbkey::RunZfKey(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
