// The per-user shared-memory folder, refused unless it is safe.
#include "SemaphoreFolder.h"

#include "Paths.h"

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kDefaultRoot = "/dev/shm";

std::mutex g_rootMutex;
std::string g_root = kDefaultRoot;

// A folder others may write to is usable only with the sticky bit, so that nobody can move our entries.
bool IsSafeRoot(const std::string& root)
{
    struct stat st { };
    return ::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
        && ((st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX) != 0)
        && (st.st_uid == 0 || st.st_uid == ::geteuid());
}

} // namespace

std::string UserSemaphoreFolder()
{
    std::string root;
    {
        std::lock_guard lock(g_rootMutex);
        root = g_root;
    }
    const std::string folder = JoinPath(root, "velmora-sem-" + std::to_string(::geteuid()));
    return IsSafeRoot(root) && MakePrivateDir(folder) ? folder : std::string();
}

void OverrideSemaphoreFolder(const std::string& folder)
{
    std::lock_guard lock(g_rootMutex);
    g_root = folder.empty() ? kDefaultRoot : folder;
}

} // namespace platform
