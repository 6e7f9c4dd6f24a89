// Volumes on statvfs and stat: serial, free space, the mount point of a path.
#include "SystemProbe.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

std::optional<std::uint32_t> VolumeSerial(const std::string& path)
{
    struct statvfs info { };
    if (::statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    // Only the low 32 bits of the filesystem ID are kept; nullopt when statvfs fails, e.g. for a
    // missing path.
    return static_cast<std::uint32_t>(info.f_fsid & 0xFFFFFFFFu);
}

std::optional<std::uint64_t> FreeBytesAvailable(const std::string& folder)
{
    struct statvfs info { };
    if (::statvfs(folder.c_str(), &info) != 0)
        return std::nullopt;
    // Blocks free to unprivileged users times the fragment size; e.g. 1000 blocks of 4096 bytes
    // give 4096000.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::optional<std::string> MountPointOf(const std::string& path)
{
    std::error_code ec;
    // Symlinks and dot segments are resolved first, so the walk climbs the real directories.
    std::filesystem::path current = std::filesystem::canonical(path, ec);
    struct stat st { };
    if (ec || ::stat(current.c_str(), &st) != 0)
        return std::nullopt;
    // Climbs while the parent lies on the same device. The root has no relative path, so the walk
    // ends there at the latest.
    while (current.has_relative_path()) {
        std::filesystem::path parent = current.parent_path();
        struct stat up { };
        if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        current = parent;
    }
    return current.string();
}

} // namespace platform
