// InstallerFiles: an installer as the stand-in serves it, with its detached signature and its signed manifest
// (program, version and SHA-256) beside it.
#pragma once

#include "sim/caservice/PublisherKey.h"

#include <string>
#include <string_view>

namespace caservice {

// Served at PATH + suffix beside the installer at PATH.
constexpr const char* kSignatureSuffix = ".sig";
constexpr const char* kManifestSuffix = ".manifest";
constexpr const char* kManifestSignatureSuffix = ".manifest.sig";

// {"program": ..., "version": ..., "sha256": <lower-case hex of content>}
std::string InstallerManifestText(
    std::string_view program, std::string_view version, std::string_view content);

// Writes `name` in `folder` with `mode`, and its signature beside it at name + ".sig".
bool WriteSignedFile(const std::string& folder, const PublisherKey& publisher, const std::string& name,
    std::string_view content, unsigned mode);

// Writes the installer (mode 0755), its signature, its manifest and the manifest's signature.
bool WriteSignedInstaller(const std::string& folder, const PublisherKey& publisher, const std::string& name,
    std::string_view content, std::string_view program, std::string_view version);

} // namespace caservice
