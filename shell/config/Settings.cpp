// [Settings] of config.ini.
#include "Settings.h"

#include "ParamConfig.h"
#include "platform/Ini.h"

std::string ReadSetting(std::string_view key, std::string_view def)
{
    constexpr std::size_t kCapacity = 1024;
    // ConfigFilePath is looked up on every call, so a program folder overridden later, as the
    // tests do, is honoured.
    return platform::ReadIniString(ConfigFilePath(), "Settings", key, def, kCapacity);
}
