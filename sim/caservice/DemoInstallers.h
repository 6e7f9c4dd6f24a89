// DemoInstallers: the shell scripts served as the program update, the control package and the browser
// installer.
#pragma once

#include <string>

namespace caservice {

// The programs the demo installers install and their versions, as their manifests and the version check
// name them.
constexpr const char* kUpdateProgram = "Corvane";
constexpr const char* kUpdateVersion = "1.0.0";
constexpr const char* kControlProgram = "NorvaleControl";
constexpr const char* kControlVersion = "1.0.0.1";
constexpr const char* kBrowserProgram = "ChromeStandaloneSetup";
constexpr const char* kBrowserVersion = "42.0.2311.135";

// Program update ("setup", run with "/S"): writes the marker file
// $XDG_DATA_HOME/velmora/setup-ran (its arguments and time) and exits 0.
std::string ProgramUpdateScript();

// Control package: copies libCAControl.so (and libZfPrvApi.so when present) from `binDir` into
// $VELMORA_SYSROOT/opt/NorvaleControlNew and registers it with binDir/comreg. Exits 3 when
// libCAControl.so is missing, 4 when comreg is missing, 5 when copying fails, 6 when registering fails,
// with a message on standard error.
std::string ControlPackageScript(const std::string& binDir);

// Browser installer: writes $XDG_DATA_HOME/applications/velmora-chrome.desktop, a WebBrowser entry whose
// Exec is an existing program (x-www-browser, xdg-open or true, the first found), and exits 0.
std::string BrowserInstallerScript();

} // namespace caservice
