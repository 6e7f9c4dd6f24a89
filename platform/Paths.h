// Paths: the program's and a library's own folder, special folders, the fixed-path table, the system root.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string ProgramPath();
// Folder of the running executable (or the folder set by OverrideProgramDir); empty when unknown.
std::string ProgramDir();
// Test hook: makes ProgramDir answer `dir`; an empty text restores the real folder.
void OverrideProgramDir(const std::string& dir);

// Folder of the shared object that holds `addressInModule` (a library's own folder).
std::string ModuleDir(const void* addressInModule);

// VELMORA_SYSROOT, or empty: stands for "/" in every fixed absolute path.
std::string SysRoot();
// An absolute path of this platform placed under the system root.
std::string UnderSysRoot(std::string_view absolutePath);

std::string HomeDir();
std::string AppDataDir(); // roaming application data: $XDG_DATA_HOME or ~/.local/share
std::string TempDir(); // $TMPDIR or /tmp
std::string UserConfigDir(); // $XDG_CONFIG_HOME or ~/.config
// $XDG_RUNTIME_DIR, else the private folder velmora-<uid> in the temporary folder, created 0700. That
// folder is refused (empty answer, a debug line) unless it is a folder of this user closed to others.
std::string RuntimeDir();
// A path inside the runtime folder; empty when the runtime folder is refused.
std::string UnderRuntimeDir(std::string_view relative);
std::string DownloadDir(); // $XDG_DOWNLOAD_DIR or ~/Downloads

// Maps a fixed Windows path (case-insensitive prefix of the table) to its place here;
// any other text is returned with backslashes turned into slashes.
std::string MapFixedPath(std::string_view windowsPath);

std::string JoinPath(std::string_view folder, std::string_view name);
// The part after the last slash.
std::string BaseName(std::string_view path);
// The part before the last slash; empty when there is none.
std::string DirName(std::string_view path);

bool MakeDirs(const std::string& folder);
// Creates `folder` when missing (its parents as MakeDirs does, itself with mode 0700). True only when it is
// then a directory, not a link, owned by this user and closed to group and others.
bool MakePrivateDir(const std::string& folder);
bool IsPrivateDir(const std::string& folder);
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);

} // namespace platform
