// Installer start through the "open" verb.
#include "shell/InstallerLauncher.h"

#include "platform/Process.h"

bool CShellInstallerLauncher::Start(const std::string& path, const std::vector<std::string>& arguments)
{
    return platform::ShellOpen(path, arguments);
}
