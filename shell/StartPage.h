// The page the main window opens with, chosen by the command line.
#pragma once

#include <string>
#include <vector>

// 1 (certificates) when an argument is exactly "USBKey", in any position; 0 otherwise.
int StartPageOf(const std::vector<std::string>& arguments);
