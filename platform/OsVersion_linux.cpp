// The running system's version on uname and os-release.
#include "SystemProbe.h"

#include "FileIo.h"
#include "Paths.h"
#include "SystemProbeParsers.h"

#include <filesystem>
#include <sys/utsname.h>

namespace platform {
namespace {

// A Linux host counts as a server when it boots to the text-only target.
std::uint8_t LinuxProductType()
{
    // The error_code form makes a missing target or a non-link count as a workstation instead of
    // throwing.
    std::error_code ec;
    auto target = std::filesystem::read_symlink(UnderSysRoot("/etc/systemd/system/default.target"), ec);
    return !ec && target.filename() == "multi-user.target" ? OsVersion::kServer : OsVersion::kWorkstation;
}

} // namespace

int NativeBitness()
{
    utsname name {};
    // When uname fails, 32 bits is answered.
    return ::uname(&name) == 0 ? BitsOfMachine(name.machine) : 32;
}

OsVersion ReadOsVersion()
{
    OsVersion version;
    version.platform = OsVersion::Platform::Linux;
    // /etc/os-release is preferred and /usr/lib/os-release read only when it cannot be read; both
    // are looked up under the system root.
    std::optional<std::string> osRelease = ReadWholeFile(UnderSysRoot("/etc/os-release"));
    if (!osRelease)
        osRelease = ReadWholeFile(UnderSysRoot("/usr/lib/os-release"));
    version.prettyName = osRelease ? OsReleasePrettyName(*osRelease) : std::string();
    if (version.prettyName.empty())
        version.prettyName = "Linux";
    utsname name {};
    if (::uname(&name) == 0) {
        version.kernelName = name.sysname;
        version.kernelRelease = name.release;
        version.processorBits = BitsOfMachine(name.machine);
        std::vector<std::uint32_t> numbers = NumbersIn(name.release, 3);
        // Padding with zeros keeps the three reads below in range when the release holds fewer
        // than three numbers.
        numbers.resize(3, 0);
        version.major = numbers[0];
        version.minor = numbers[1];
        version.build = numbers[2];
    }
    version.productType = LinuxProductType();
    return version;
}

} // namespace platform
