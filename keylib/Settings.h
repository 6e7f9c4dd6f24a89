// The fixed PINs and passwords, read from Tesker.ini beside the library with the built-in defaults.
#pragma once

#include <string>

namespace tesker {

struct Settings {
    std::string defaultPin = "604060"; // security-officer and user logins, PIN 17 reload
    std::string fixedPin9 = "352935"; // PIN 9 before writing DataEx4
    std::string adminPassword = "517263"; // the first administrator's password
    std::string hiddenAreaPassword = "30583058"; // the hidden area and the clock
};

// Loaded once, at attach.
const Settings& TheSettings();
void LoadSettings();

} // namespace tesker
