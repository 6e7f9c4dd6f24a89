// The data folders on mode bits, getgroups and the XDG variables.
#include "DataFolders.h"

#include "Environment.h"
#include "Paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

bool InGroup(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int wanted = ::getgroups(0, nullptr);
    if (wanted <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(wanted));
    const int count = ::getgroups(wanted, groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, gid) != groups.begin() + count;
}

} // namespace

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
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    if (InGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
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
