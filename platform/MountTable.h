// The mount table of the running system: its mount points, and the drive roots among them.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace platform {

// The mount points of this process's mount table; empty when it cannot be read.
std::set<std::string> CurrentMountPoints();

// Roots of the local file systems to walk: "/" first, then the other local file systems of the mount
// table; CD-ROM and pseudo file systems skipped. VELMORA_SYSROOT, when set, is the only root.
std::vector<std::string> DriveRoots();

} // namespace platform
