// The stand-in's own manifest writer: jsoncpp for the text, OpenSSL's SHA-256 for the hash.
#include "InstallerFiles.h"

#include "crypto/Hex.h"
#include "crypto/Sha256.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <json/writer.h>

namespace caservice {

std::string InstallerManifestText(
    std::string_view program, std::string_view version, std::string_view content)
{
    Json::Value manifest(Json::objectValue);
    manifest["program"] = std::string(program);
    manifest["version"] = std::string(version);
    // The hash bytes are hex-encoded in lower case, as the manifest format gives.
    manifest["sha256"] = crypto::HexEncode(crypto::Sha256Of(content).value_or(""), crypto::HexCase::LOWER);
    Json::StreamWriterBuilder writer;
    // Compact text on one line; these exact bytes are what WriteSignedFile signs, so a verifier
    // must check the manifest as served, not a reformatted copy.
    writer["indentation"] = "";
    return Json::writeString(writer, manifest);
}

bool WriteSignedFile(const std::string& folder, const PublisherKey& publisher, const std::string& name,
    std::string_view content, unsigned mode)
{
    // The signature is computed before anything is written, so a key that cannot sign leaves no
    // file. After that, the && chain stops at the first failure: folder, then file, then its
    // ".sig".
    const std::optional<std::string> signature = publisher.Sign(content);
    const std::string path = platform::JoinPath(folder, name);
    return signature && platform::MakeDirs(folder) && platform::ReplaceFileAtomically(path, content, mode)
        && platform::ReplaceFileAtomically(path + kSignatureSuffix, *signature);
}

bool WriteSignedInstaller(const std::string& folder, const PublisherKey& publisher, const std::string& name,
    std::string_view content, std::string_view program, std::string_view version)
{
    // For name "setup.exe" this writes setup.exe and setup.exe.sig, then setup.exe.manifest and
    // setup.exe.manifest.sig, the last matching kManifestSignatureSuffix. The manifest hashes the
    // same content bytes. Nothing of the manifest is written if the installer part fails.
    return WriteSignedFile(folder, publisher, name, content, 0755)
        && WriteSignedFile(folder, publisher, name + kManifestSuffix,
            InstallerManifestText(program, version, content), 0644);
}

} // namespace caservice
