// Manual choice of the four files.
#include "CertSetChoice.h"

#include "certs/CertFolders.h"
#include "platform/Paths.h"

#include <algorithm>

namespace certs {

void ChooseCertFile(CertSetPaths& paths, std::size_t slot, const std::string& chosen)
{
    // An out-of-range slot returns before anything is written, so the paths and the folder
    // auto-fill are both left untouched.
    if (slot >= paths.size())
        return;
    paths[slot] = chosen;
    const std::string folder = platform::DirName(chosen);
    // This runs after the assignment, so a chosen file that carries one of the fixed names in its
    // slot is replaced by the folder-joined path of that same name.
    for (std::size_t i = 0; i < kCertSetFiles.size(); ++i) {
        const std::string candidate = platform::JoinPath(folder, kCertSetFiles[i]);
        if (platform::FileExists(candidate))
            paths[i] = candidate;
    }
}

bool IsComplete(const CertSetPaths& paths)
{
    // Each slot must be non-empty.
    return std::none_of(paths.begin(), paths.end(), [](const std::string& path) { return path.empty(); });
}

std::string ChosenFolder(const CertSetPaths& paths)
{
    // Reads slot 0 only, whichever slot was chosen last.
    return platform::DirName(paths[0]);
}

} // namespace certs
