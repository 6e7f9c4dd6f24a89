// Publisher signature check of downloaded installers.
#include "shell/PublisherInstallerVerifier.h"

#include "config/Settings.h"
#include "net/FileDownload.h"
#include "net/InstallerSignature.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstdio>

std::string CPublisherInstallerVerifier::PublisherKeyPath()
{
    const std::string file = ReadSetting(setting::kPublisherKeyFile);
    // A setting that starts with "/" is used as it is; anything else, an empty one included, is
    // joined to the program folder.
    return !file.empty() && file[0] == '/' ? file : platform::JoinPath(platform::ProgramDir(), file);
}

bool CPublisherInstallerVerifier::Verify(const std::string& url, const std::string& path)
{
    // Without a readable key file nothing verifies.
    const std::optional<std::string> publisherKey = platform::ReadWholeFile(PublisherKeyPath());
    if (!publisherKey)
        return false;
    const std::string signature = path + ".sig";
    // The signature is downloaded beside the installer as "<path>.sig" and is checked only when
    // that download succeeds.
    const bool valid = net::FileDownload(net::TransportTimeouts {}).Run(url + ".sig", signature)
        && net::VerifyInstallerSignature(path, signature, *publisherKey) == net::SignatureCheck::VALID;
    // The signature file is removed on every outcome, so no stale signature is left next to the
    // installer.
    std::remove(signature.c_str());
    return valid;
}
