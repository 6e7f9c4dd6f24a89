// The publisher's signed manifest of an installer: the program it installs, its version and its SHA-256.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct InstallerManifest {
    std::string program;
    std::string version;
    std::string sha256; // 64 lower-case hexadecimal digits
};

// Reads {"program": "...", "version": "...", "sha256": "..."}; nullopt when it is not such an object, the
// program is missing or empty, or the hash is not 64 hexadecimal digits (either case).
std::optional<InstallerManifest> ParseInstallerManifest(std::string_view text);

// What an installer's manifest must say before the installer may run.
struct ManifestRequirement {
    std::string program;
    // Whether the manifest's version is acceptable (an update: newer than the running one); empty: any.
    std::function<bool(std::string_view version)> versionAccepted;
};

enum class ManifestCheck { ACCEPTED, OTHER_PROGRAM, VERSION_REFUSED, HASH_MISMATCH };

// Checks a manifest whose signature verified against `requirement` and the installer's bytes.
ManifestCheck CheckManifest(
    const InstallerManifest& manifest, const ManifestRequirement& requirement, std::string_view installer);

} // namespace net
