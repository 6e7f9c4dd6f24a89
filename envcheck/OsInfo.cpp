// The system's name, generation and bitness, the adapter address, the volume serial and file versions.
#include "SysInfo.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <cstdio>

using platform::OsVersion;

int CSysInfo::GetOsName(std::string& out) const
{
    return GetOsName(platform::ReadOsVersion(), out);
}

int CSysInfo::GetOsName(const OsVersion& version, std::string& out)
{
    constexpr std::size_t kMaxName = 127;
    auto answer = [&](std::string_view name, int result) {
        out = std::string(platform::CutToByteWidth(name, kMaxName));
        return result;
    };
    switch (version.platform) {
    case OsVersion::Platform::Windows9x:
        return answer("Win98", 0);
    case OsVersion::Platform::Linux:
        return answer(version.prettyName, 1);
    case OsVersion::Platform::Other:
        return answer("未知的操作系统", 0);
    case OsVersion::Platform::WindowsNt:
        break;
    }
    const bool workstation = version.productType == OsVersion::kWorkstation;
    if (version.major == 6) {
        switch (version.minor) {
        case 0:
            return answer(workstation ? "WinVista" : "MinServer2008", 1);
        case 1:
            return answer(workstation ? "Win7" : "WinServer2008", 1);
        case 2:
            return answer(workstation ? "Win8" : "WinServer2012", 0);
        default:
            return answer("", -1);
        }
    }
    if (version.major == 5) {
        switch (version.minor) {
        case 0:
            return answer("Win2000", 0);
        case 1:
            return answer("WinXP", 1);
        case 2:
            if (version.serverR2)
                return answer("WinServer2003", 1);
            if (workstation && version.processorBits == 64)
                return answer("WinXP", 1);
            return answer("WinServer2003, ", 1);
        default:
            return answer("", -1);
        }
    }
    return version.major <= 4 ? answer("WinNT", 0) : answer("", -1);
}

int CSysInfo::GetOsBits() const
{
    return platform::NativeBitness() == 64 ? 64 : 32;
}

int CSysInfo::GetWindowsGeneration() const
{
    return GetWindowsGeneration(platform::ReadOsVersion());
}

int CSysInfo::GetWindowsGeneration(const OsVersion& version)
{
    switch (version.platform) {
    case OsVersion::Platform::Linux:
        return 1;
    case OsVersion::Platform::Windows9x:
    case OsVersion::Platform::Other:
        return 0;
    case OsVersion::Platform::WindowsNt:
        break;
    }
    if (version.major == 6 && version.minor <= 2)
        return 1;
    return version.major <= 5 && !(version.major == 5 && version.minor > 2) ? 0 : -1;
}

int CSysInfo::GetMacAddress(std::string& out) const
{
    const std::optional<platform::HardwareAddress> address = platform::FirstAdapterAddress();
    if (!address)
        return -1;
    out = HexEncode(address->data(), address->size());
    return 0;
}

std::uint32_t CSysInfo::GetVolumeSerial() const
{
    const std::string root = platform::SysRoot();
    return platform::VolumeSerial(root.empty() ? "/" : root).value_or(0);
}

int CSysInfo::GetFileVersionQuad(const std::string& file, std::array<std::uint16_t, 4>& version) const
{
    const std::optional<platform::FileVersion> found = platform::ReadFileVersion(file);
    if (!found)
        return 0;
    version = *found;
    return 1;
}
