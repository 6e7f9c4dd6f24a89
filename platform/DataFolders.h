// Where the programs write: the program's data folder and the user's place for unwritable machine folders.
#pragma once

#include <string>

namespace platform {

// Where the program writes what it keeps "beside the program": the program folder when this user can
// write it (build tree, portable copy), else $XDG_DATA_HOME/velmora (made on demand). Empty when the
// program folder is unknown.
std::string ProgramDataDir();

// True when this user may write `path` (an existing file or folder), or create it in its nearest
// existing folder; judged by mode bits and a read-only mount, with no exemption for root.
bool UserCanWrite(const std::string& path);

// $XDG_STATE_HOME or ~/.local/state, + /velmora: the user's place for files of machine folders it
// cannot write.
std::string UserStateDir();

// `path` when this user can write it, else the same name under UserStateDir()/`stateFolder` (made on
// demand).
std::string WritableOrUserState(const std::string& path, const std::string& stateFolder);

} // namespace platform
