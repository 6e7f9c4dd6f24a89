// Starting a downloaded installer; the real one uses the shell's "open" verb.
#pragma once

#include <string>
#include <vector>

class IInstallerLauncher {
public:
    virtual ~IInstallerLauncher() = default;
    // true when the installer was started.
    virtual bool Start(const std::string& path, const std::vector<std::string>& arguments) = 0;
};

class CShellInstallerLauncher : public IInstallerLauncher {
public:
    bool Start(const std::string& path, const std::vector<std::string>& arguments) override;
};
