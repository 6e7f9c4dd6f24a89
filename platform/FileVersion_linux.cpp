// File versions: ours compiled in, others from the Debian package that owns the file (dpkg).
#include "SystemProbe.h"

#include "Paths.h"
#include "Process.h"
#include "SystemProbeParsers.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform {
namespace {

// Reads only the first four bytes. The result is true only when the open succeeds, a full 4-byte
// read succeeds and those bytes are the ELF magic. A missing, unreadable or shorter file gives
// false.
bool IsElfFile(const std::string& path)
{
    char magic[4] = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool elf = ::read(fd, magic, sizeof magic) == 4
        && std::string_view(magic, 4)
            == "\x7F"
               "ELF";
    ::close(fd);
    return elf;
}

// Resolves links and relative parts of the file's path and returns its parent directory. Any
// error, such as a vanished file, gives an empty string, which IsOurProgram treats as not ours.
std::string CanonicalFolder(const std::string& path)
{
    std::error_code ec;
    auto full = std::filesystem::canonical(path, ec);
    return ec ? std::string() : full.parent_path().string();
}

// Resolves a directory the same way CanonicalFolder resolves a file's folder, so both sides of the
// comparison in IsOurProgram are in the same form.
std::string CanonicalDir(const std::string& folder)
{
    std::error_code ec;
    auto full = std::filesystem::canonical(folder, ec);
    return ec ? std::string() : full.string();
}

// A file is ours when it is an ELF file whose resolved folder equals the folder of the running
// program. It also counts when that folder equals the folder of the module holding ProjectVersion,
// which is found from that function's address.
bool IsOurProgram(const std::string& path)
{
    const std::string folder = CanonicalFolder(path);
    if (folder.empty() || !IsElfFile(path))
        return false;
    return folder == CanonicalDir(DirName(ProgramPath()))
        || folder == CanonicalDir(ModuleDir(reinterpret_cast<const void*>(&ProjectVersion)));
}

// Tries the path as given, then its canonical form when that differs.
std::optional<FileVersion> DebianPackageVersion(const std::string& path)
{
    std::vector<std::string> candidates { path };
    std::error_code ec;
    if (auto full = std::filesystem::canonical(path, ec); !ec && full.string() != path)
        candidates.push_back(full.string());
    // n is fixed before the loop, so the added entries are not scanned again. substr(4) keeps the
    // leading slash: "/usr/bin/tar" adds "/bin/tar".
    for (std::size_t i = 0, n = candidates.size(); i < n; ++i)
        if (candidates[i].starts_with("/usr/"))
            candidates.push_back(candidates[i].substr(4));
    for (const std::string& candidate : candidates) {
        std::optional<ToolResult> search = RunTool("dpkg", { "-S", candidate }, 65536);
        if (!search || search->exitCode != 0)
            continue;
        // The first candidate that dpkg maps to a package and whose version query succeeds decides
        // the result. Later candidates are not tried.
        const std::string package = PackageOfDpkgSearch(search->output);
        if (package.empty())
            continue;
        // With -W and this format, dpkg-query prints only the package's version string, which
        // ParseDebianVersion turns into a FileVersion.
        std::optional<ToolResult> query = RunTool("dpkg-query", { "-W", "-f=${Version}", package }, 4096);
        if (query && query->exitCode == 0)
            return ParseDebianVersion(query->output);
    }
    return std::nullopt;
}

} // namespace

FileVersion ProjectVersion()
{
    return { VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH, VELMORA_VERSION_TWEAK };
}

// A missing file gives nullopt. The program's own binaries get the compiled-in version without
// running dpkg; every other file gets its package's version.
std::optional<FileVersion> ReadFileVersion(const std::string& path)
{
    if (!FileExists(path))
        return std::nullopt;
    if (IsOurProgram(path))
        return ProjectVersion();
    return DebianPackageVersion(path);
}

} // namespace platform
