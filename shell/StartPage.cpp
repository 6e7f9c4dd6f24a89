// Start page from the command line.
#include "shell/StartPage.h"

#include <algorithm>

int StartPageOf(const std::vector<std::string>& arguments)
{
    return std::find(arguments.begin(), arguments.end(), "USBKey") != arguments.end() ? 1 : 0;
}
