// Linux paths: /proc/self/exe, dladdr, XDG variables and the password database.
#include "Paths.h"

#include "DebugOutput.h"
#include "Environment.h"
#include "Text.h"
#include "WriteRights_linux.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Guards g_programDirOverride, which OverrideProgramDir writes and ProgramDir reads from any
// thread.
std::mutex g_overrideMutex;
std::string g_programDirOverride;

std::string EnvOr(const char* name, const std::string& fallback)
{
    const std::optional<std::string> value = EnvironmentValue(name);
    // An empty variable counts as unset, so XDG_DATA_HOME="" still yields ~/.local/share.
    return value && !value->empty() ? *value : fallback;
}

struct FixedPath {
    std::string_view windows;
    std::string_view here;
};

// The Windows paths the programs name, and where they live on this platform.
constexpr std::array<FixedPath, 4> kFixedPaths { {
    { "C:\\Program Files (x86)\\NorvaleControlNew", "/opt/NorvaleControlNew" },
    { "C:\\Program Files\\NorvaleControlNew", "/opt/NorvaleControlNew" },
    { "c:\\zflog", "/var/log/zflog" },
    { "C:\\fakepath", "/fakepath" },
} };

std::string Slashes(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

} // namespace

std::string ProgramPath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Empty when /proc/self/exe cannot be read, which makes ProgramDir empty too.
    return ec ? std::string() : path.string();
}

std::string ProgramDir()
{
    {
        std::lock_guard lock(g_overrideMutex);
        // The override is copied out under the lock; the lock is released before ProgramPath runs.
        if (!g_programDirOverride.empty())
            return g_programDirOverride;
    }
    return DirName(ProgramPath());
}

void OverrideProgramDir(const std::string& dir)
{
    std::lock_guard lock(g_overrideMutex);
    g_programDirOverride = dir;
}

std::string ModuleDir(const void* addressInModule)
{
    Dl_info info {};
    if (dladdr(addressInModule, &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code ec;
    auto full = std::filesystem::canonical(info.dli_fname, ec);
    // canonical resolves links so the folder is the real file's; when it fails, the name dladdr
    // reported is used as given.
    return DirName(ec ? std::string(info.dli_fname) : full.string());
}

std::string SysRoot()
{
    std::string root = EnvOr("VELMORA_SYSROOT", "");
    // Trailing slashes are trimmed down to one character at least, so "/opt/root//" becomes
    // "/opt/root" and "///" becomes "/", which then means no root.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root == "/" ? std::string() : root;
}

std::string UnderSysRoot(std::string_view absolutePath)
{
    // Plain concatenation: root "/opt/root" with "/etc/os-release" gives
    // "/opt/root/etc/os-release".
    return SysRoot() + std::string(absolutePath);
}

std::string HomeDir()
{
    if (const std::string home = EnvOr("HOME", ""); !home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return "/";
}

std::string AppDataDir()
{
    return EnvOr("XDG_DATA_HOME", JoinPath(HomeDir(), ".local/share"));
}

std::string TempDir()
{
    return EnvOr("TMPDIR", "/tmp");
}

std::string UserConfigDir()
{
    return EnvOr("XDG_CONFIG_HOME", JoinPath(HomeDir(), ".config"));
}

std::string RuntimeDir()
{
    if (const std::string configured = EnvOr("XDG_RUNTIME_DIR", ""); !configured.empty())
        return configured;
    // E.g. uid 1000 with TMPDIR unset gives "/tmp/velmora-1000".
    const std::string fallback = JoinPath(TempDir(), "velmora-" + std::to_string(::getuid()));
    if (MakePrivateDir(fallback))
        return fallback;
    // Whoever made that folder could reach our sockets and locks: nothing runs from a shared place.
    static std::atomic<bool> told { false };
    // The exchange lets only the first refusal in the process print the debug line, whichever
    // thread gets there.
    if (!told.exchange(true))
        DebugOutput("velmora: the runtime folder " + fallback
            + " is not a private folder of this user (owner, mode 0700); set XDG_RUNTIME_DIR or remove it\n");
    return {};
}

std::string UnderRuntimeDir(std::string_view relative)
{
    const std::string runtime = RuntimeDir();
    // Without this check JoinPath would return `relative` alone, a path resolved against the
    // current folder.
    return runtime.empty() ? std::string() : JoinPath(runtime, relative);
}

std::string DownloadDir()
{
    return EnvOr("XDG_DOWNLOAD_DIR", JoinPath(HomeDir(), "Downloads"));
}

std::string MapFixedPath(std::string_view windowsPath)
{
    constexpr std::string_view kDownloads = "D:\\CADownloads";
    auto rest = [&](std::size_t prefix) { return Slashes(windowsPath.substr(prefix)); };
    auto startsWith = [&](std::string_view prefix) {
        // A prefix matches only when followed by the end or a backslash, so "c:\zflogs" is not
        // taken for "c:\zflog"; case is ignored.
        return windowsPath.size() >= prefix.size()
            && EqualsNoCase(windowsPath.substr(0, prefix.size()), prefix)
            && (windowsPath.size() == prefix.size() || windowsPath[prefix.size()] == '\\');
    };
    // The downloads prefix is tried first and is not placed under the system root;
    // "d:\cadownloads\a.zip" gives "<DownloadDir>/CADownloads/a.zip".
    if (startsWith(kDownloads))
        return JoinPath(DownloadDir(), "CADownloads") + rest(kDownloads.size());
    // The first table entry that matches wins; "c:\zflog\a.txt" gives
    // "<root>/var/log/zflog/a.txt".
    for (const FixedPath& fixed : kFixedPaths)
        if (startsWith(fixed.windows))
            return UnderSysRoot(fixed.here) + rest(fixed.windows.size());
    return Slashes(windowsPath);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    // Leading slashes of `name` are dropped, so "a/" and "/b" give "a/b".
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    out += name;
    return out;
}

std::string BaseName(std::string_view path)
{
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DirName(std::string_view path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return {};
    // "/x" gives "/", "a/b/c" gives "a/b".
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

bool MakeDirs(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Errors from create_directories are ignored; success is judged by a directory being there
    // afterwards.
    return DirExists(folder);
}

bool MakePrivateDir(const std::string& folder)
{
    const std::string parent = DirName(folder);
    if (folder.empty() || (!parent.empty() && !MakeDirs(parent)))
        return false;
    // EEXIST is tolerated because mkdir never changes an existing folder; IsPrivateDir then
    // decides whether it is acceptable.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateDir(folder);
}

bool IsPrivateDir(const std::string& folder)
{
    struct stat st { };
    // lstat rather than stat, so a link to a private folder is refused.
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && IsOwnPrivate(st);
}

bool FileExists(const std::string& path)
{
    struct stat st { };
    // stat follows links, so a link to a regular file counts as existing.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace platform
