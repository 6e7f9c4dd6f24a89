// Installer manifests: parsed with jsoncpp, hashes with OpenSSL.
#include "InstallerManifest.h"

#include "crypto/Hex.h"
#include "crypto/Sha256.h"
#include "net/JsonReply.h"
#include "platform/Text.h"

namespace net {
namespace {

// The length of a SHA-256 digest written in hexadecimal: 32 bytes, two digits each.
constexpr std::size_t kHashDigits = 64;

} // namespace

std::optional<InstallerManifest> ParseInstallerManifest(std::string_view text)
{
    Json::Value root;
    if (!ParseReply(text, root))
        return std::nullopt;
    std::optional<std::string> program = ReadTextMember(root, "program");
    std::optional<std::string> version = ReadTextMember(root, "version");
    std::optional<std::string> hash = ReadTextMember(root, "sha256");
    // The version may be empty, but the hash must be exactly 64 characters that HexDecode accepts,
    // so upper, lower and mixed case all pass here.
    if (!program || program->empty() || !version || !hash || hash->size() != kHashDigits
        || !crypto::HexDecode(*hash))
        return std::nullopt;
    // The hash is lower-cased so that CheckManifest can compare it as text with the lower-case
    // encoding of the computed digest.
    return InstallerManifest { *program, *version, platform::ToLowerAscii(*hash) };
}

ManifestCheck CheckManifest(
    const InstallerManifest& manifest, const ManifestRequirement& requirement, std::string_view installer)
{
    if (manifest.program != requirement.program)
        return ManifestCheck::OTHER_PROGRAM;
    if (requirement.versionAccepted && !requirement.versionAccepted(manifest.version))
        return ManifestCheck::VERSION_REFUSED;
    // A digest that cannot be computed is reported as a hash mismatch, so it is never accepted.
    const std::optional<std::string> digest = crypto::Sha256Of(installer);
    if (!digest || crypto::HexEncode(*digest, crypto::HexCase::LOWER) != manifest.sha256)
        return ManifestCheck::HASH_MISMATCH;
    return ManifestCheck::ACCEPTED;
}

} // namespace net
