// [Settings] of config.ini.
#include "Settings.h"

#include "ParamConfig.h"
#include "platform/Ini.h"

std::string ReadSetting(const setting::BuiltinSetting& setting)
{
    constexpr std::size_t kCapacity = 1024;
    return platform::ReadIniString(
        ConfigFilePath(), "Settings", setting.name, setting.defaultValue, kCapacity);
}
