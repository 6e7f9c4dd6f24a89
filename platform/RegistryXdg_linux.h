// The XDG folders and files behind the host bridges.
#pragma once

#include "RegistryDesktopEntry.h"

#include <string>
#include <vector>

namespace platform::reg {

struct DesktopFile {
    std::string id; // "firefox.desktop"; sub-folders joined with '-'
    std::string path;
    DesktopEntry entry;
};

// $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS entry's (system folders under the system root);
// an id found in an earlier folder hides the later ones.
std::vector<DesktopFile> ApplicationDesktopFiles();

// The desktop id of the default handler of http addresses: mimeapps.list in the configuration and data
// folders, then (on the real root only) xdg-settings; empty when none is installed.
std::string DefaultBrowserId(const std::vector<DesktopFile>& installed);

// The full path of a program named by an Exec line: an absolute path as it is, a bare name from $PATH;
// empty when it is not an executable file.
std::string ResolveProgram(const std::string& program);

} // namespace platform::reg
