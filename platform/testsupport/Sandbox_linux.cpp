// Sandbox folders on mkdtemp, with the environment saved and restored.
#include "Sandbox.h"

#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace platform::testsupport {

Sandbox::Sandbox()
{
    // mkdtemp replaces the trailing six X characters in place, so the buffer must be writable and
    // keep exactly that suffix; on success it holds the path of the created folder.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/velmora-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    // m_root must be set before any MakeDir call, since Path joins every relative path onto it.
    m_root = pattern;
    SetEnv("VELMORA_SYSROOT", MakeDir("sysroot"));
    SetEnv("HOME", MakeDir("home"));
    SetEnv("XDG_DATA_HOME", MakeDir("home/.local/share"));
    SetEnv("XDG_CONFIG_HOME", MakeDir("home/.config"));
    SetEnv("XDG_STATE_HOME", MakeDir("home/.local/state"));
    SetEnv("XDG_DOWNLOAD_DIR", MakeDir("home/Downloads"));
    SetEnv("XDG_RUNTIME_DIR", MakeDir("run"));
    SetEnv("TMPDIR", MakeDir("tmp"));
}

Sandbox::~Sandbox()
{
    // Each variable gets back the value it had before its first SetEnv; one that was unset then is
    // unset again.
    for (const auto& [name, value] : m_saved) {
        if (value)
            SetEnvironmentValue(name, *value);
        else
            UnsetEnvironmentValue(name);
    }
    // Folders a test made read-only open again, so that everything can go.
    namespace fs = std::filesystem;
    std::error_code ec;
    // Errors go into ec instead of being thrown, so the destructor cannot throw.
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ec);
    // Symbolic links are skipped so that permissions change only on folders inside the sandbox,
    // not on whatever a link points to.
    for (auto it = fs::recursive_directory_iterator(m_root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (std::error_code each; it->is_directory(each) && !it->is_symlink(each))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, each);
    fs::remove_all(m_root, ec);
}

std::string Sandbox::Path(const std::string& relative) const
{
    return JoinPath(m_root, relative);
}

std::string Sandbox::MakeDir(const std::string& relative) const
{
    std::string path = Path(relative);
    MakeDirs(path);
    return path;
}

void Sandbox::WriteFile(const std::string& relative, const std::string& content) const
{
    std::string path = Path(relative);
    MakeDirs(DirName(path));
    ReplaceFileAtomically(path, content);
}

void Sandbox::SetEnv(const char* name, const std::string& value)
{
    // Only the first call for a name saves the value, so setting a variable twice still restores
    // the one from before the sandbox.
    if (!m_saved.count(name))
        m_saved[name] = EnvironmentValue(name);
    SetEnvironmentValue(name, value);
}

std::string UnwritableFolder()
{
    // Root ignores permission bits; procfs refuses new files to everybody.
    return "/proc/self/fdinfo";
}

} // namespace platform::testsupport
