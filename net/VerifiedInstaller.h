// VerifiedInstaller: an installer downloaded into a private folder, checked against the publisher's signature
// and manifest from the descriptor it was written through, and started as exactly that file.
#pragma once

#include "net/InstallerManifest.h"
#include "net/ServiceClient.h"
#include "platform/OpenFile.h"
#include "platform/PrivateFolder.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class ChildProcess;
}

namespace net {

enum class InstallerResult {
    VERIFIED,
    NO_PRIVATE_FOLDER, // the private folder or a file in it could not be made
    DOWNLOAD_FAILED, // the installer did not download
    NO_PUBLISHER_KEY, // the configured publisher key cannot be read
    SIGNATURE_REFUSED, // no signature, or not the publisher's over this file
    MANIFEST_REFUSED, // no manifest, not the publisher's, or unreadable
    OTHER_PROGRAM, // the manifest is for another program
    VERSION_REFUSED, // the manifest's version is not acceptable (not newer)
    HASH_MISMATCH, // the file is not the one the manifest describes
};

// The log line that says why an installer was refused; empty for VERIFIED and DOWNLOAD_FAILED.
const char* InstallerRefusal(InstallerResult result);

// The installer at an address comes with its detached signature at "<address>.sig" and the signed manifest at
// "<address>.manifest" and "<address>.manifest.sig". The folder (and what it holds) is removed when the
// object ends; a program started from it keeps its open file.
class VerifiedInstaller {
public:
    explicit VerifiedInstaller(const TransportTimeouts& timeouts);

    // Downloads and checks; only VERIFIED lets Start run the file. The public key is the file the setting
    // PublisherKeyFile names ("publisher.pem" beside the program by default).
    InstallerResult Fetch(
        const std::string& url, const std::string& name, const ManifestRequirement& requirement);

    bool Verified() const { return m_verified; }
    // Where the installer was written (empty before a download).
    std::string Path() const;
    // Starts exactly the file that was checked (its output goes nowhere, as with no terminal); false when
    // nothing verified or it did not start.
    bool Start(const std::vector<std::string>& arguments, platform::ChildProcess& child) const;
    // Starts `program` with the checked file open; it finds the file at PassedPath().
    bool StartPassing(const std::string& program, const std::vector<std::string>& arguments,
        platform::ChildProcess& child) const;
    std::string PassedPath() const;

private:
    // Downloads `url` into a new file `name` of the folder, closed for writing.
    std::optional<platform::OpenFile> Download(const std::string& url, const std::string& name) const;
    InstallerResult Check(const std::string& url, const ManifestRequirement& requirement) const;

    TransportTimeouts m_timeouts;
    std::optional<platform::PrivateFolder> m_folder;
    std::optional<platform::OpenFile> m_installer;
    std::string m_name;
    bool m_verified = false;
};

} // namespace net
