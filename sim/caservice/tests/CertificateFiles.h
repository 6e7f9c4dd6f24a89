// Test helpers that read what getCert sends, independently of the stand-in: Base64, ZIP and X.509.
#pragma once

#include <openssl/x509.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace caservice::tests {

std::string DecodeBase64(const std::string& text);

// The entries of a ZIP archive (name, content), read with minizip from a file written at `scratchFile`;
// nothing when the archive cannot be opened.
std::optional<std::map<std::string, std::string>> Unzip(
    const std::string& bytes, const std::string& scratchFile);

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
std::unique_ptr<X509, X509Free> ParseDer(const std::string& der);
// An encrypted PKCS#8 key in DER, decrypted with `password`; null when that fails.
std::unique_ptr<EVP_PKEY, X509Free> DecryptKey(const std::string& der, const std::string& password);

// The subject's commonName and its ASN.1 string type.
std::pair<std::string, int> CommonName(X509* certificate);
// Position of the first extension with this object identifier, -1 when there is none; its value bytes.
int ExtensionIndex(X509* certificate, const char* oid);
std::string ExtensionValue(X509* certificate, int index);

} // namespace caservice::tests
