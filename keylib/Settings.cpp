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
    const Settings defaults;
    auto read = [&](const char* key, const std::string& def) {
        return platform::ReadIniString(file, "Settings", key, def, 64);
    };
    Settings& settings = MutableSettings();
    settings.defaultPin = read("DefaultPin", defaults.defaultPin);
    settings.fixedPin9 = read("FixedPin9", defaults.fixedPin9);
    settings.adminPassword = read("AdminPassword", defaults.adminPassword);
    settings.hiddenAreaPassword = read("HiddenAreaPassword", defaults.hiddenAreaPassword);
}

} // namespace tesker
