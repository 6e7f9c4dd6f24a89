// The three bridges of this host: installed browsers, the default browser and programs run at logon.
#pragma once

#include "RegistryBridge.h"

namespace platform::reg {

// HKLM\SOFTWARE\Clients\StartMenuInternet: one subkey per web browser desktop entry, named by its Name,
// with shell\open\command = the program's path; the key's default value names the default browser.
std::shared_ptr<RegistryBridge> MakeBrowsersBridge();
// HKCU\...\UrlAssociations\http\UserChoice: "Progid" = the default browser's desktop id without ".desktop".
std::shared_ptr<RegistryBridge> MakeUserChoiceBridge();
// HKCU\...\CurrentVersion\Run: one text value per autostart entry, its command line; writable.
std::shared_ptr<RegistryBridge> MakeRunBridge();

} // namespace platform::reg
