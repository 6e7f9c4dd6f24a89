// Settings file of the control's install folder.
#include "ControlSettings.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

namespace cacontrol {

ControlSettings ControlSettings::Load(const std::string& installDir)
{
    ControlSettings settings;
    const std::string file = platform::JoinPath(installDir, "CAControl.ini");
    // Each value is read from the [Settings] section of CAControl.ini, with the setting's built-in
    // default as the fallback.
    auto read = [&](const setting::BuiltinSetting& setting) {
        return platform::ReadIniString(file, "Settings", setting.name, setting.defaultValue, 64);
    };
    settings.controlPin = read(setting::kControlPin);
    settings.initialCertPassword = read(setting::kCertPassword);
    return settings;
}

} // namespace cacontrol
