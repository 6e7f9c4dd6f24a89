// The fixed PINs and passwords, read from Tesker.ini beside the library with the built-in defaults.
#pragma once

#include "config/BuiltinSettings.h"

#include <string>

namespace tesker {

struct Settings {
    // Security-officer and user logins, PIN 17 reload.
    std::string defaultPin { setting::kDefaultPin.defaultValue };
    // PIN 9 before writing DataEx4.
    std::string fixedPin9 { setting::kFixedPin9.defaultValue };
    // The first administrator's password.
    std::string adminPassword { setting::kAdminPassword.defaultValue };
    // The hidden area and the clock.
    std::string hiddenAreaPassword { setting::kHiddenAreaPassword.defaultValue };
};

// Loaded once, at attach.
const Settings& TheSettings();
void LoadSettings();

} // namespace tesker
