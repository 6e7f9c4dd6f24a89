// The mount points of the running system, so that a walk stays on the file system it started on.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace certs {

// Every mount point of a mount table text ("device mountpoint type ..." lines, octal escapes as in
// /proc/self/mounts).
std::set<std::string> MountPointsOfTable(std::string_view table);
// The mount points of this process's mount table; empty when it cannot be read.
std::set<std::string> CurrentMountPoints();

} // namespace certs
