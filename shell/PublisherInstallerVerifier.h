// The installer check against the publisher key: the detached signature is fetched from "<address>.sig".
#pragma once

#include "shell/InstallerVerifier.h"

// The publisher's public key (PEM) is the file named by the setting PublisherKeyFile, by default
// "publisher.pem" beside the program; without it no installer verifies.
class CPublisherInstallerVerifier : public IInstallerVerifier {
public:
    bool Verify(const std::string& url, const std::string& path) override;

    static std::string PublisherKeyPath();
};
