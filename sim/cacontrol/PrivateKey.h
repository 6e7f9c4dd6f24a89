// Private keys: read plain or password-encrypted PKCS#8 (DER or PEM), write encrypted PKCS#8 DER.
#pragma once

#include "crypto/OpenSslHandles.h"

#include <string>
#include <string_view>

namespace cacontrol {

enum class KeyReadResult { OK, MALFORMED, WRONG_PASSWORD };

class PrivateKey {
public:
    // An encrypted key is opened with `password`; a plain one ignores it.
    static KeyReadResult Read(std::string_view bytes, std::string_view password, PrivateKey& out);
    static PrivateKey Generate(unsigned rsaBits);

    EVP_PKEY* Get() const { return m_key.get(); }
    bool IsEmpty() const { return !m_key; }
    // PKCS#8 EncryptedPrivateKeyInfo, AES-256-CBC with a PBKDF2-derived key; empty on failure.
    std::string EncryptedDer(std::string_view password) const;
    // SubjectPublicKeyInfo DER of the public half.
    std::string PublicKeyDer() const;
    bool Matches(X509* certificate) const;

private:
    std::shared_ptr<EVP_PKEY> m_key;
};

} // namespace cacontrol
