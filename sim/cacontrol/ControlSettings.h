// The control's built-in secrets, as settings with their default values.
#pragma once

#include <string>

namespace cacontrol {

struct ControlSettings {
    // The PIN every caller passes to the control.
    std::string controlPin = "30583058";
    // The password a certificate's keys get when imported.
    std::string initialCertPassword = "24682468";

    // [Settings] ControlPin and CertPassword of CAControl.ini in the install folder override the defaults.
    static ControlSettings Load(const std::string& installDir);
};

} // namespace cacontrol
