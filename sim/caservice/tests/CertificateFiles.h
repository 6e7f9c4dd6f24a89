// Test helpers that read what getCert sends, independently of the stand-in: Base64, ZIP and X.509.
#pragma once

#include "crypto/OpenSslHandles.h"

#include <map>
#include <optional>
#include <string>

namespace caservice::tests {

std::string DecodeBase64(const std::string& text);

// The entries of a ZIP archive (name, content), read with minizip from a file written at `scratchFile`;
// nothing when the archive cannot be opened.
std::optional<std::map<std::string, std::string>> Unzip(
    const std::string& bytes, const std::string& scratchFile);

crypto::X509Ptr ParseDer(const std::string& der);
// An encrypted PKCS#8 key in DER, decrypted with `password`; null when that fails.
crypto::EvpKeyPtr DecryptKey(const std::string& der, const std::string& password);

// The subject's commonName and its ASN.1 string type.
std::pair<std::string, int> CommonName(X509* certificate);
// Position of the first extension with this object identifier, -1 when there is none; its value bytes.
int ExtensionIndex(X509* certificate, const char* oid);
std::string ExtensionValue(X509* certificate, int index);

} // namespace caservice::tests
