// Test helper: a folder with the four set files holding no certificate, written without syncing.
#pragma once

#include "certs/CertFolders.h"
#include "platform/Paths.h"

#include <fstream>
#include <string>

namespace guide::tests {

inline void WriteBareSet(const std::string& folder)
{
    platform::MakeDirs(folder);
    for (const char* name : certs::kCertSetFiles)
        std::ofstream(platform::JoinPath(folder, name)) << "x";
}

} // namespace guide::tests
