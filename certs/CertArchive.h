// Unpacking a downloaded certificate archive: the four set files, found without regard to case.
#pragma once

#include "certs/CertSetUnpack.h"

#include <string>

namespace certs {

// Reads the ZIP file and writes each set file (UnpackCertSet) to `folder` under its fixed name, mode 0600,
// as soon as it is read. False when the file cannot be read, UnpackCertSet fails, or a file cannot be
// written.
bool ExtractCertSet(const std::string& zipPath, const std::string& folder);

} // namespace certs
