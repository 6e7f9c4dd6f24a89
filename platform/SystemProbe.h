// System probes: OS version, bitness, network adapters, volume serial and free space, file versions, the
// mount point of a path. Their pure parts are in SystemProbeParsers.h, the mount table in MountTable.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Version data of the running system. On Linux: platform Linux, the os-release name and the kernel; the
// Windows fields hold what Windows reports, for tests that feed Windows version data.
struct OsVersion {
    enum class Platform { Windows9x, WindowsNt, Linux, Other };
    // Product types as Windows numbers them.
    static constexpr std::uint8_t kWorkstation = 1;
    static constexpr std::uint8_t kDomainController = 2;
    static constexpr std::uint8_t kServer = 3;

    Platform platform = Platform::Other;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::string servicePack; // "Service Pack 1"
    std::uint16_t servicePackMajor = 0;
    std::uint16_t servicePackMinor = 0;
    std::uint16_t suiteMask = 0;
    std::uint8_t productType = kWorkstation;
    bool serverR2 = false; // the system metric of Windows Server 2003 R2
    int processorBits = 0; // native architecture: 64 or 32
    std::string prettyName; // Linux: PRETTY_NAME of os-release ("Linux" when it has none)
    std::string kernelName; // uname: "Linux"
    std::string kernelRelease; // uname: "6.1.0-13-amd64"
};

OsVersion ReadOsVersion();
// 64 when the native machine is a 64-bit architecture, else 32.
int NativeBitness();

using HardwareAddress = std::array<std::uint8_t, 6>;
struct AdapterInfo {
    std::string name;
    bool loopback = false;
    std::vector<std::uint8_t> address;
};
// Network adapters in the system's order.
std::vector<AdapterInfo> ListAdapters();
// The first adapter with a six-byte, non-zero hardware address (loopback skipped) of ListAdapters.
std::optional<HardwareAddress> FirstAdapterAddress();

// Low 32 bits of the file system id of the volume holding `path`; nullopt when it cannot be read.
std::optional<std::uint32_t> VolumeSerial(const std::string& path);

// A file version as four 16-bit numbers (major, minor, build, revision).
using FileVersion = std::array<std::uint16_t, 4>;
// The project version compiled into our programs and libraries.
FileVersion ProjectVersion();
// Our programs (executables and libraries in the program folder) carry the project version; another file
// has the version of the Debian package that owns it; nullopt otherwise.
std::optional<FileVersion> ReadFileVersion(const std::string& path);

// Bytes the caller may still write on the volume holding `folder`.
std::optional<std::uint64_t> FreeBytesAvailable(const std::string& folder);
// The mount point of the file system holding `path` (the path must exist).
std::optional<std::string> MountPointOf(const std::string& path);

} // namespace platform
