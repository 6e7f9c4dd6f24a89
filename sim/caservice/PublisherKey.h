// PublisherKey: the Ed25519 key that signs the installers the stand-in serves.
#pragma once

#include "crypto/OpenSslHandles.h"

#include <optional>
#include <string>
#include <string_view>

namespace caservice {

class PublisherKey {
public:
    // Loads the key kept in `folder` (publisher.key, PKCS#8 PEM, mode 0600), creating it the first time;
    // publisher.pem beside it is the public key, the one the programs are configured with.
    bool Open(const std::string& folder);

    // The detached signature of `bytes`: 64 raw bytes (Ed25519 over the whole content).
    std::optional<std::string> Sign(std::string_view bytes) const;
    // Writes the signature of the file at `path` to path + ".sig".
    bool SignFile(const std::string& path) const;
    // The public key in PEM (SubjectPublicKeyInfo).
    std::string PublicPem() const;

private:
    crypto::EvpKeyPtr m_key;
};

// Folder of the publisher key inside the data folder, and the public key's file name in it.
std::string PublisherDir(const std::string& dataDir);
constexpr const char* kPublisherPublicFile = "publisher.pem";

} // namespace caservice
