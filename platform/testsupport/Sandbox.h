// Test fixture: a temporary folder that stands for the system root, home and XDG folders.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform::testsupport {

// Creates a fresh folder and points VELMORA_SYSROOT, HOME, XDG_* and TMPDIR into it; the destructor
// restores the environment and removes the folder.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const;
    // Creates a sub-folder and returns its path.
    std::string MakeDir(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& content) const;

private:
    void SetEnv(const char* name, const std::string& value);

    std::string m_root;
    std::map<std::string, std::optional<std::string>> m_saved;
};

// A folder in which this process cannot create files, even when it runs as root.
std::string UnwritableFolder();

} // namespace platform::testsupport
