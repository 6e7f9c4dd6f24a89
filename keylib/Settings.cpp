// Tesker.ini [Settings] beside the library.
#include "Settings.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

namespace tesker {
namespace {

Settings g_settings;

} // namespace

const Settings& TheSettings()
{
    return g_settings;
}

void LoadSettings()
{
    const std::string file = platform::JoinPath(platform::ModuleDir(reinterpret_cast<const void*>(&LoadSettings)), "Tesker.ini");
    const Settings defaults;
    auto read = [&](const char* key, const std::string& def) { return platform::ReadIniString(file, "Settings", key, def, 64); };
    g_settings.defaultPin = read("DefaultPin", defaults.defaultPin);
    g_settings.fixedPin9 = read("FixedPin9", defaults.fixedPin9);
    g_settings.adminPassword = read("AdminPassword", defaults.adminPassword);
    g_settings.hiddenAreaPassword = read("HiddenAreaPassword", defaults.hiddenAreaPassword);
}

} // namespace tesker
