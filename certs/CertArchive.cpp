// Extraction of the four set files from a ZIP file into a folder.
#include "CertArchive.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <optional>

namespace certs {

bool ExtractCertSet(const std::string& zipPath, const std::string& folder)
{
    const std::optional<std::string> archive = platform::ReadWholeFile(zipPath);
    return archive && UnpackCertSet(*archive, [&](const char* name, const std::string& bytes) {
        return platform::ReplaceSecretFile(platform::JoinPath(folder, name), bytes);
    });
}

} // namespace certs
