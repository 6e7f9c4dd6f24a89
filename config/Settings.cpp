// [Settings] of config.ini.
#include "Settings.h"

#include "ParamConfig.h"
#include "platform/Ini.h"

namespace {

// The section every read here uses, so a key of the same name under [Param] is never picked up, as
// SettingsTest checks.
constexpr const char* kSection = "Settings";
constexpr std::size_t kCapacity = 1024;

} // namespace

std::string ReadSetting(const setting::BuiltinSetting& setting)
{
    // Nothing is cached: the path and the value are looked up afresh on every call.
    return platform::ReadIniString(ConfigFilePath(), kSection, setting.name, setting.defaultValue, kCapacity);
}

std::optional<std::string> ReadSettingIfSet(const setting::BuiltinSetting& setting)
{
    // Presence is checked separately, as ReadSetting cannot tell a missing key from one set to its
    // default.
    if (!platform::ReadIniValue(ConfigFilePath(), kSection, setting.name))
        return std::nullopt;
    return ReadSetting(setting);
}
