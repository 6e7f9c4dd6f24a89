// The mount table from /proc/self/mounts.
#include "MountTable.h"

#include "FileIo.h"
#include "Paths.h"
#include "SystemProbeParsers.h"

#include <sys/stat.h>

namespace platform {
namespace {

std::string MountTableText()
{
    return ReadWholeFile("/proc/self/mounts").value_or("");
}

} // namespace

std::set<std::string> CurrentMountPoints()
{
    return MountPointsOfTable(MountTableText());
}

std::vector<std::string> DriveRoots()
{
    if (const std::string root = SysRoot(); !root.empty())
        return { root };
    std::vector<std::string> roots;
    std::set<dev_t> devices;
    for (const std::string& candidate : DriveRootsOfMountTable(MountTableText())) {
        struct stat st { };
        // A file system reached twice (bind mounts) is walked once; mounted files are no roots.
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (devices.insert(st.st_dev).second || candidate == "/")
            roots.push_back(candidate);
    }
    return roots;
}

} // namespace platform
