// Tesker.ini [Settings] beside the library.
#include "Settings.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

namespace tesker {
namespace {

// Constructed on first use: the load-time attach runs before this library's other initialisers.
Settings& MutableSettings()
{
    static Settings settings;
    return settings;
}

} // namespace

const Settings& TheSettings()
{
    return MutableSettings();
}

void LoadSettings()
{
    const std::string file
        = platform::JoinPath(platform::ModuleDir(reinterpret_cast<const void*>(&LoadSettings)), "Tesker.ini");
    auto read = [&](const setting::BuiltinSetting& setting) {
        return platform::ReadIniString(file, "Settings", setting.name, setting.defaultValue, 64);
    };
    Settings& settings = MutableSettings();
    settings.defaultPin = read(setting::kDefaultPin);
    settings.fixedPin9 = read(setting::kFixedPin9);
    settings.adminPassword = read(setting::kAdminPassword);
    settings.hiddenAreaPassword = read(setting::kHiddenAreaPassword);
}

} // namespace tesker
