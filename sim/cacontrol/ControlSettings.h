// The control's built-in secrets, as settings with their default values.
#pragma once

#include "config/BuiltinSettings.h"

#include <string>

namespace cacontrol {

struct ControlSettings {
    // The PIN every caller passes to the control.
    std::string controlPin { setting::kControlPin.defaultValue };
    // The password a certificate's keys get when imported.
    std::string initialCertPassword { setting::kCertPassword.defaultValue };

    // [Settings] ControlPin and CertPassword of CAControl.ini in the install folder override the defaults.
    static ControlSettings Load(const std::string& installDir);
};

} // namespace cacontrol
