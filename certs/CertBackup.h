// The backup archive of the file certificates.
#pragma once

#include <string>
#include <vector>

namespace certs {

// Writes a ZIP archive at `zipPath` holding, for each tax number in order, the folder of that name under
// `certRoot` with its files and subfolders. Entries are named by their path below `certRoot` with "/" as
// the separator ("taxnumber/SignCert.cer"); links are not followed. 0 on success, -1 for an empty path,
// -2 when there is no tax number, -3 when the archive cannot be written.
int BackupCerts(
    const std::string& zipPath, const std::string& certRoot, const std::vector<std::string>& taxIds);

} // namespace certs
