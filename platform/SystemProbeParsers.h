// The pure parts of the system probes: they read the texts and lists a probe gathered, so tests feed them
// directly.
#pragma once

#include "platform/SystemProbe.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// PRETTY_NAME of an os-release text (quotes and escapes removed); empty when absent.
std::string OsReleasePrettyName(std::string_view osRelease);
// Bits of a uname machine name ("x86_64" 64, "i686" 32).
int BitsOfMachine(std::string_view machine);
// The first `most` decimal numbers of a text ("6.1.0-13-amd64" gives 6, 1, 0), each at most 0xFFFFFFFF.
std::vector<std::uint32_t> NumbersIn(std::string_view text, std::size_t most);

// The first adapter with a six-byte, non-zero hardware address; loopback skipped.
std::optional<HardwareAddress> FirstAdapterAddress(const std::vector<AdapterInfo>& adapters);

// The first four numbers of a Debian version text ("1:115.6.0esr-1~deb12u1" gives 115.6.0.1).
std::optional<FileVersion> ParseDebianVersion(std::string_view version);
// The package named by `dpkg -S` output for one path ("pkg:arch: /path" or "a, b: /path": the first one).
std::string PackageOfDpkgSearch(std::string_view output);

// The mount points of a /proc/self/mounts text that may be drive roots, "/" first, in table order.
std::vector<std::string> DriveRootsOfMountTable(std::string_view mounts);
// Every mount point of a mount table text ("device mountpoint type ..." lines, octal escapes as in
// /proc/self/mounts).
std::set<std::string> MountPointsOfTable(std::string_view table);

} // namespace platform
