// System probes on uname, os-release, getifaddrs, statvfs, /proc/self/mounts and dpkg.
#include "SystemProbe.h"

#include "FileIo.h"
#include "Paths.h"
#include "Process.h"
#include "Text.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {
namespace {

// File systems that hold no user folders (pseudo, memory, CD-ROM, images) or are not local.
const std::set<std::string, std::less<>> kSkippedTypes = {
    "proc",
    "sysfs",
    "tmpfs",
    "devtmpfs",
    "devpts",
    "cgroup",
    "cgroup2",
    "securityfs",
    "debugfs",
    "tracefs",
    "pstore",
    "bpf",
    "mqueue",
    "hugetlbfs",
    "configfs",
    "fusectl",
    "binfmt_misc",
    "autofs",
    "efivarfs",
    "ramfs",
    "nsfs",
    "rpc_pipefs",
    "nfsd",
    "selinuxfs",
    "squashfs",
    "iso9660",
    "udf",
    "nfs",
    "nfs4",
    "cifs",
    "smb3",
    "smbfs",
    "9p",
    "ceph",
    "glusterfs",
    "afs",
    "davfs",
    "overlay",
};

// The same rule as the set above: listed types, plus any "fuse.<name>" type, are skipped.
bool IsSkippedType(std::string_view type)
{
    return kSkippedTypes.contains(type) || (type.starts_with("fuse.") && type != "fuseblk");
}

// Mount table fields escape space, tab, newline and backslash as octal.
std::string UnescapeMountField(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The backslash needs three characters after it. When all three are octal digits they
        // become one character, as "\011" gives 9, a tab; otherwise the backslash is copied and
        // scanning goes on.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::string UnquoteShellValue(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

// Collects up to `most` digit runs. Each run is clamped digit by digit at 0xFFFFFFFF, so the
// 64-bit sum never overflows.
std::vector<std::uint32_t> NumbersIn(std::string_view text, std::size_t most)
{
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i < text.size() && numbers.size() < most;) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::uint64_t number = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            number = std::min<std::uint64_t>(number * 10 + static_cast<unsigned>(text[i] - '0'), 0xFFFFFFFFu);
        numbers.push_back(static_cast<std::uint32_t>(number));
    }
    return numbers;
}

// A Linux host counts as a server when it boots to the text-only target.
std::uint8_t LinuxProductType()
{
    std::error_code ec;
    // A missing file, or one that is not a link, sets ec and gives a workstation. Only a link
    // whose last name is multi-user.target gives kServer, wherever the link points.
    auto target = std::filesystem::read_symlink(UnderSysRoot("/etc/systemd/system/default.target"), ec);
    return !ec && target.filename() == "multi-user.target" ? OsVersion::kServer : OsVersion::kWorkstation;
}

bool IsElfFile(const std::string& path)
{
    char magic[4] = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Fewer than four bytes read, as from an empty file, means not ELF; the four bytes compared
    // are the standard ELF signature.
    const bool elf = ::read(fd, magic, sizeof magic) == 4
        && std::string_view(magic, 4)
            == "\x7F"
               "ELF";
    ::close(fd);
    return elf;
}

std::string CanonicalFolder(const std::string& path)
{
    std::error_code ec;
    // Resolves links and relative parts, so a link to one of our programs is judged by the folder
    // it points into. A path that does not exist gives an empty string.
    auto full = std::filesystem::canonical(path, ec);
    return ec ? std::string() : full.parent_path().string();
}

std::string CanonicalDir(const std::string& folder)
{
    std::error_code ec;
    auto full = std::filesystem::canonical(folder, ec);
    return ec ? std::string() : full.string();
}

bool IsOurProgram(const std::string& path)
{
    const std::string folder = CanonicalFolder(path);
    // Both the folder and the ELF signature must match, so a non-ELF file lying beside our
    // programs is not ours.
    if (folder.empty() || !IsElfFile(path))
        return false;
    // Accepts either the folder of the running program or the folder of the module that holds
    // ProjectVersion. Both sides are resolved, so links to either folder still match.
    return folder == CanonicalDir(DirName(ProgramPath()))
        || folder == CanonicalDir(ModuleDir(reinterpret_cast<const void*>(&ProjectVersion)));
}

std::optional<FileVersion> DebianPackageVersion(const std::string& path)
{
    std::vector<std::string> candidates { path };
    std::error_code ec;
    // Candidates are tried in order: the path as given, then its resolved form when that differs.
    if (auto full = std::filesystem::canonical(path, ec); !ec && full.string() != path)
        candidates.push_back(full.string());
    // n is fixed before the loop, so each candidate under /usr/ gains one shortened copy
    // ("/usr/bin/tool" adds "/bin/tool"), and those copies are not shortened again.
    for (std::size_t i = 0, n = candidates.size(); i < n; ++i)
        if (candidates[i].starts_with("/usr/"))
            candidates.push_back(candidates[i].substr(4));
    for (const std::string& candidate : candidates) {
        std::optional<ToolResult> search = RunTool("dpkg", { "-S", candidate }, 65536);
        // A failed or non-zero search moves on to the next candidate.
        if (!search || search->exitCode != 0)
            continue;
        const std::string package = PackageOfDpkgSearch(search->output);
        if (package.empty())
            continue;
        std::optional<ToolResult> query = RunTool("dpkg-query", { "-W", "-f=${Version}", package }, 4096);
        // The first package whose version query succeeds decides the result; its version text can
        // still give nullopt when it holds no digit.
        if (query && query->exitCode == 0)
            return ParseDebianVersion(query->output);
    }
    return std::nullopt;
}

} // namespace

std::string OsReleasePrettyName(std::string_view osRelease)
{
    std::istringstream lines { std::string(osRelease) };
    for (std::string line; std::getline(lines, line);) {
        std::string_view trimmed = TrimSpaces(line);
        if (trimmed.starts_with("PRETTY_NAME="))
            return UnquoteShellValue(TrimSpaces(trimmed.substr(12)));
    }
    return {};
}

int BitsOfMachine(std::string_view machine)
{
    static constexpr std::string_view k64[] = { "x86_64", "amd64", "aarch64", "arm64", "ia64", "ppc64",
        "ppc64le", "s390x", "riscv64", "mips64", "loongarch64", "sparc64", "alpha" };
    return std::find(std::begin(k64), std::end(k64), machine) != std::end(k64) ? 64 : 32;
}

int NativeBitness()
{
    utsname name {};
    // A failing uname is reported as 32.
    return ::uname(&name) == 0 ? BitsOfMachine(name.machine) : 32;
}

OsVersion ReadOsVersion()
{
    OsVersion version;
    version.platform = OsVersion::Platform::Linux;
    // Both files are read under the system root: /etc/os-release first, and /usr/lib/os-release
    // only when the first cannot be read.
    std::optional<std::string> osRelease = ReadWholeFile(UnderSysRoot("/etc/os-release"));
    if (!osRelease)
        osRelease = ReadWholeFile(UnderSysRoot("/usr/lib/os-release"));
    version.prettyName = osRelease ? OsReleasePrettyName(*osRelease) : std::string();
    // An unreadable file, a missing PRETTY_NAME or an empty one all give "Linux".
    if (version.prettyName.empty())
        version.prettyName = "Linux";
    utsname name {};
    // When uname fails, the kernel fields stay empty and the version numbers and processorBits
    // stay 0.
    if (::uname(&name) == 0) {
        version.kernelName = name.sysname;
        version.kernelRelease = name.release;
        version.processorBits = BitsOfMachine(name.machine);
        // The first three numbers of the release, padded with 0: "6.1.0-13-amd64" gives 6.1.0 and
        // "5.15" gives 5.15.0.
        std::vector<std::uint32_t> numbers = NumbersIn(name.release, 3);
        numbers.resize(3, 0);
        version.major = numbers[0];
        version.minor = numbers[1];
        version.build = numbers[2];
    }
    version.productType = LinuxProductType();
    return version;
}

std::vector<AdapterInfo> ListAdapters()
{
    std::vector<AdapterInfo> adapters;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return adapters;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // Only link-level (AF_PACKET) entries carry a hardware address. Entries without an address
        // or a name are passed over.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET
            || entry->ifa_name == nullptr)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        AdapterInfo adapter;
        adapter.name = entry->ifa_name;
        adapter.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // sll_halen is used only up to the size of sll_addr, so the copy never reads past that
        // field.
        const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
        adapter.address.assign(link->sll_addr, link->sll_addr + length);
        adapters.push_back(std::move(adapter));
    }
    ::freeifaddrs(list);
    return adapters;
}

std::optional<HardwareAddress> FirstAdapterAddress(const std::vector<AdapterInfo>& adapters)
{
    for (const AdapterInfo& adapter : adapters) {
        if (adapter.loopback || adapter.address.size() != 6)
            continue;
        if (std::all_of(
                adapter.address.begin(), adapter.address.end(), [](std::uint8_t b) { return b == 0; }))
            continue;
        HardwareAddress address {};
        std::copy(adapter.address.begin(), adapter.address.end(), address.begin());
        return address;
    }
    return std::nullopt;
}

// Lists the adapters on each call, so the answer follows the current interfaces in getifaddrs
// order.
std::optional<HardwareAddress> FirstAdapterAddress()
{
    return FirstAdapterAddress(ListAdapters());
}

std::optional<std::uint32_t> VolumeSerial(const std::string& path)
{
    struct statvfs info { };
    if (::statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    // Only the low 32 bits of f_fsid are kept, so ids that differ only above them give the same
    // serial.
    return static_cast<std::uint32_t>(info.f_fsid & 0xFFFFFFFFu);
}

FileVersion ProjectVersion()
{
    // Braced initialisation rejects, at compile time, a constant that does not fit in 16 bits.
    return { VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH, VELMORA_VERSION_TWEAK };
}

std::optional<FileVersion> ReadFileVersion(const std::string& path)
{
    if (!FileExists(path))
        return std::nullopt;
    // Our own programs answer from the compiled version without running dpkg; any other file is
    // looked up in the package database.
    if (IsOurProgram(path))
        return ProjectVersion();
    return DebianPackageVersion(path);
}

std::optional<FileVersion> ParseDebianVersion(std::string_view version)
{
    version = TrimSpaces(version);
    // Drops the epoch: "1:2.36-9" becomes "2.36-9", which gives 2.36.9.0.
    if (std::size_t colon = version.find(':'); colon != std::string_view::npos)
        version = version.substr(colon + 1);
    std::vector<std::uint32_t> numbers = NumbersIn(version, 4);
    if (numbers.empty())
        return std::nullopt;
    numbers.resize(4, 0);
    FileVersion out {};
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint16_t>(std::min<std::uint32_t>(numbers[i], 0xFFFF));
    return out;
}

std::string PackageOfDpkgSearch(std::string_view output)
{
    std::istringstream lines { std::string(output) };
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("diversion ") || line.starts_with("local diversion"))
            continue;
        // The first ": " ends the package field. A "pkg:arch" field stays whole, because its colon
        // has no space after it.
        const std::size_t separator = line.find(": ");
        if (separator == std::string::npos || separator == 0)
            continue;
        std::string packages = line.substr(0, separator);
        return std::string(TrimSpaces(packages.substr(0, packages.find(','))));
    }
    return {};
}

std::optional<std::uint64_t> FreeBytesAvailable(const std::string& folder)
{
    struct statvfs info { };
    if (::statvfs(folder.c_str(), &info) != 0)
        return std::nullopt;
    // Blocks free to unprivileged callers times the fragment size: 1000 blocks of 4096 bytes give
    // 4096000.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::optional<std::string> MountPointOf(const std::string& path)
{
    std::error_code ec;
    // canonical needs the path to exist and resolves links, so the walk starts at the real
    // location.
    std::filesystem::path current = std::filesystem::canonical(path, ec);
    struct stat st { };
    if (ec || ::stat(current.c_str(), &st) != 0)
        return std::nullopt;
    // Climbs while the parent is on the same device. For /home/u/file with /home mounted on its
    // own, /home/u and /home share the device but / does not, so /home is returned. "/" has no
    // relative part, which also ends the walk.
    while (current.has_relative_path()) {
        std::filesystem::path parent = current.parent_path();
        struct stat up { };
        // A parent that cannot be stat'ed ends the climb at the current folder.
        if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        current = parent;
    }
    return current.string();
}

std::vector<std::string> DriveRootsOfMountTable(std::string_view mounts)
{
    std::vector<std::string> roots { "/" };
    std::istringstream lines { std::string(mounts) };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        std::string type;
        if (!(fields >> device >> mountPoint >> type) || IsSkippedType(type))
            continue;
        // Decoded before comparing, so an escaped spelling and a plain one of the same point count
        // as one.
        mountPoint = UnescapeMountField(mountPoint);
        if (!mountPoint.starts_with('/') || std::find(roots.begin(), roots.end(), mountPoint) != roots.end())
            continue;
        roots.push_back(mountPoint);
    }
    return roots;
}

std::vector<std::string> DriveRoots()
{
    // With a system root set, that root alone is returned and the mount table is not read.
    if (const std::string root = SysRoot(); !root.empty())
        return { root };
    std::vector<std::string> roots;
    std::set<dev_t> devices;
    // An unreadable table is parsed as empty and still yields the seeded "/".
    for (const std::string& candidate :
        DriveRootsOfMountTable(ReadWholeFile("/proc/self/mounts").value_or(""))) {
        struct stat st { };
        // A file system reached twice (bind mounts) is walked once; mounted files are no roots.
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        // "/" comes first, so its device is recorded first. A later mount point on an already
        // recorded device, such as a bind mount of the root file system, is dropped.
        if (devices.insert(st.st_dev).second || candidate == "/")
            roots.push_back(candidate);
    }
    return roots;
}

} // namespace platform
