// SHA-256 through OpenSSL's one-shot EVP digest.
#include "Sha256.h"

#include <openssl/evp.h>

namespace crypto {

std::optional<std::string> Sha256Of(std::string_view bytes)
{
    // EVP_MAX_MD_SIZE fits the output of any EVP digest, so SHA-256's 32 bytes fit; length
    // receives the count actually written.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest reports success as 1; any other result gives none, so a caller never sees a
    // partly filled buffer.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace crypto
