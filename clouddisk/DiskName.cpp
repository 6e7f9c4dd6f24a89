// Disk name candidates for queued uploads.
#include "DiskName.h"

#include "platform/Paths.h"

namespace clouddisk {

std::optional<std::string> ResolveDiskName(
    std::string_view localPath, const std::function<bool(const std::string&)>& taken, int maxTries)
{
    const std::string name = platform::BaseName(localPath);
    // rfind takes the last dot, so "a.tar.gz" has base "a.tar" and extension ".gz", giving "a.tar
    // (2).gz".
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string candidate = name;
    // Checks the plain name first, then "(2)" up to "(maxTries)", which is maxTries checks in all;
    // with maxTries 0 or below nothing is checked and the result is none.
    for (int n = 2; n < maxTries + 2; ++n) {
        if (!taken(candidate))
            return candidate;
        candidate = base + " (" + std::to_string(n) + ")" + extension;
    }
    return std::nullopt;
}

} // namespace clouddisk
