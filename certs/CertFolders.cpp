// Certificate set check and the program's certificate folders.
#include "CertFolders.h"

#include "platform/DataFolders.h"
#include "platform/Paths.h"

#include <algorithm>

namespace certs {

// all_of stops at the first of the four names that does not exist in `folder`.
bool IsCertificateSet(const std::string& folder)
{
    return std::all_of(kCertSetFiles.begin(), kCertSetFiles.end(),
        [&](const char* name) { return platform::FileExists(platform::JoinPath(folder, name)); });
}

std::string DownCertDir()
{
    return platform::JoinPath(platform::ProgramDataDir(), "downcert");
}

std::string OldCertDir()
{
    return platform::JoinPath(platform::ProgramDataDir(), "oldcert");
}

bool MakeCertFolders()
{
    // Both folders are attempted before the results are combined, so a failure making downcert
    // still leaves oldcert created.
    const bool down = platform::MakeDirs(DownCertDir());
    const bool old = platform::MakeDirs(OldCertDir());
    return down && old;
}

std::string OneName(std::string_view name)
{
    std::string out(name);
    // Both separators are replaced so the name stays one path component: "12/34\5" becomes
    // "12_34_5".
    std::replace(out.begin(), out.end(), '/', '_');
    std::replace(out.begin(), out.end(), '\\', '_');
    // Empty and dot names would otherwise point at oldcert itself or at its parent.
    if (out.empty() || out == "." || out == "..")
        return "_";
    return out;
}

} // namespace certs
