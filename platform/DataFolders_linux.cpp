// The data folders on mode bits, getgroups and the XDG variables.
#include "DataFolders.h"

#include "Environment.h"
#include "Paths.h"
#include "WriteRights_linux.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool UserCanWrite(const std::string& path)
{
    // A missing path is judged by the nearest folder that exists, where it would be created.
    std::filesystem::path existing = path.empty() ? std::filesystem::path(".") : std::filesystem::path(path);
    struct stat st { };
    while (::stat(existing.c_str(), &st) != 0) {
        if (errno != ENOENT || !existing.has_relative_path())
            return false;
        existing = existing.has_parent_path() ? existing.parent_path() : std::filesystem::path(".");
    }
    // The mount decides too: a read-only file system refuses every writer, root included.
    if (::access(existing.c_str(), W_OK) != 0)
        return false;
    return ModeLetsUserWrite(st);
}

std::string ProgramDataDir()
{
    const std::string program = ProgramDir();
    if (program.empty() || UserCanWrite(program))
        return program;
    const std::string data = JoinPath(AppDataDir(), "velmora");
    MakeDirs(data);
    return data;
}

std::string UserStateDir()
{
    const std::optional<std::string> configured = EnvironmentValue("XDG_STATE_HOME");
    const std::string base
        = configured && !configured->empty() ? *configured : JoinPath(HomeDir(), ".local/state");
    return JoinPath(base, "velmora");
}

std::string WritableOrUserState(const std::string& path, const std::string& stateFolder)
{
    if (UserCanWrite(path))
        return path;
    const std::string folder = JoinPath(UserStateDir(), stateFolder);
    MakeDirs(folder);
    return JoinPath(folder, BaseName(path));
}

} // namespace platform
