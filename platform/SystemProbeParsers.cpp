// The pure parts of the system probes: texts and lists in, answers out; nothing here touches the system.
#include "SystemProbeParsers.h"

#include "Text.h"

#include <algorithm>
#include <set>
#include <sstream>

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

// Exact type names in the set are skipped, and so is any FUSE type written "fuse.<name>", such as
// "fuse.sshfs"; "fuseblk" is not in the set, so block-device FUSE mounts stay.
bool IsSkippedType(std::string_view type)
{
    return kSkippedTypes.contains(type) || (type.starts_with("fuse.") && type != "fuseblk");
}

// Mount table fields escape space, tab, newline and backslash as octal ("\\040").
std::string UnescapeMountField(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by exactly three octal digits, the first 0 to 3, is decoded,
        // so the value stays at most 255: "\040" gives 4*8 = 32, a space. Any other backslash is
        // copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3'
            && field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.push_back(static_cast<char>(
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// Single-quoted values lose their quotes and keep the inside literally. Otherwise outer double
// quotes are removed and each backslash is dropped in favour of the character after it, so "a\"b"
// gives a"b. A lone trailing backslash is kept.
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

} // namespace

// Non-digits only separate numbers, so "6.1.0-13-amd64" with most 3 gives 6, 1, 0 and stops before
// 13. An empty text or one with no digit gives an empty vector.
std::vector<std::uint32_t> NumbersIn(std::string_view text, std::size_t most)
{
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i < text.size() && numbers.size() < most;) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::uint64_t number = 0;
        // Clamping after every digit keeps number*10+9 far inside 64 bits, however long the run;
        // "99999999999" gives 4294967295.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            number = std::min<std::uint64_t>(number * 10 + static_cast<unsigned>(text[i] - '0'), 0xFFFFFFFFu);
        numbers.push_back(static_cast<std::uint32_t>(number));
    }
    return numbers;
}

// The first PRETTY_NAME line wins. 12 is the length of "PRETTY_NAME=", and the value is trimmed
// before unquoting, so spaces around the quotes do not keep them from being removed.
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

// Any name not in the list counts as 32, including unknown ones such as "armv7l".
int BitsOfMachine(std::string_view machine)
{
    static constexpr std::string_view k64[] = { "x86_64", "amd64", "aarch64", "arm64", "ia64", "ppc64",
        "ppc64le", "s390x", "riscv64", "mips64", "loongarch64", "sparc64", "alpha" };
    return std::find(std::begin(k64), std::end(k64), machine) != std::end(k64) ? 64 : 32;
}

// Adapters are checked in the given order, skipping loopback, other address lengths and the
// all-zero address. An empty list, or one holding only such adapters, gives nullopt.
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

// An epoch before ':' is dropped, then up to four numbers are taken and missing ones become 0:
// "2.3" gives 2.3.0.0. Each number is held at 65535. A text with no digit gives nullopt.
std::optional<FileVersion> ParseDebianVersion(std::string_view version)
{
    version = TrimSpaces(version);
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

// Diversion lines are skipped. The first other line with ": " after at least one character names
// the packages, cut at the first comma: "libc6:amd64: /p" keeps "libc6:amd64" with its
// architecture.
std::string PackageOfDpkgSearch(std::string_view output)
{
    std::istringstream lines { std::string(output) };
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("diversion ") || line.starts_with("local diversion"))
            continue;
        const std::size_t separator = line.find(": ");
        if (separator == std::string::npos || separator == 0)
            continue;
        std::string packages = line.substr(0, separator);
        return std::string(TrimSpaces(packages.substr(0, packages.find(','))));
    }
    return {};
}

std::vector<std::string> DriveRootsOfMountTable(std::string_view mounts)
{
    // Seeded with "/" so the root always comes first; the table's own "/" line is then dropped as
    // a duplicate.
    std::vector<std::string> roots { "/" };
    std::istringstream lines { std::string(mounts) };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        std::string type;
        // Lines with fewer than three fields and lines of skipped file system types are ignored.
        if (!(fields >> device >> mountPoint >> type) || IsSkippedType(type))
            continue;
        // Decoded before the checks, so "/media/my\040disk" is compared and returned as "/media/my
        // disk".
        mountPoint = UnescapeMountField(mountPoint);
        if (!mountPoint.starts_with('/') || std::find(roots.begin(), roots.end(), mountPoint) != roots.end())
            continue;
        roots.push_back(mountPoint);
    }
    return roots;
}

// No type is filtered here and two fields are enough. The set drops duplicates and orders the
// points by text, not by table order.
std::set<std::string> MountPointsOfTable(std::string_view table)
{
    std::set<std::string> points;
    std::istringstream lines { std::string(table) };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        if (fields >> device >> mountPoint)
            points.insert(UnescapeMountField(mountPoint));
    }
    return points;
}

} // namespace platform
