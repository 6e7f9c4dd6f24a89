// What one message box says: title, message, which buttons and their texts (UTF-8).
#pragma once

#include <string>

struct TipContent {
    std::string title;
    std::string message;
    int buttons = 1; // 1 first button, 2 second button, 3 both, 0 none (closed by its cross only)
    std::string firstText;
    std::string secondText;
};
