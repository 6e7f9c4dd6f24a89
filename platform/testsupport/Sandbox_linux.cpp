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
    std::string pattern = std::filesystem::temp_directory_path().string() + "/velmora-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    SetEnv("VELMORA_SYSROOT", MakeDir("sysroot"));
    SetEnv("HOME", MakeDir("home"));
    SetEnv("XDG_DATA_HOME", MakeDir("home/.local/share"));
    SetEnv("XDG_CONFIG_HOME", MakeDir("home/.config"));
    SetEnv("XDG_DOWNLOAD_DIR", MakeDir("home/Downloads"));
    SetEnv("XDG_RUNTIME_DIR", MakeDir("run"));
    SetEnv("TMPDIR", MakeDir("tmp"));
}

Sandbox::~Sandbox()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            SetEnvironmentValue(name, *value);
        else
            UnsetEnvironmentValue(name);
    }
    std::error_code ec;
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_root, ec);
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
