// Settings file of the control's install folder.
#include "ControlSettings.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

namespace cacontrol {

ControlSettings ControlSettings::Load(const std::string& installDir)
{
    ControlSettings settings;
    const std::string file = platform::JoinPath(installDir, "CAControl.ini");
    settings.controlPin = platform::ReadIniString(file, "Settings", "ControlPin", settings.controlPin, 64);
    settings.initialCertPassword
        = platform::ReadIniString(file, "Settings", "CertPassword", settings.initialCertPassword, 64);
    return settings;
}

} // namespace cacontrol
