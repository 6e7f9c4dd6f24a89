// EVP digest-sign and digest-verify.
#include "Signature.h"

#include <openssl/err.h>
#include <openssl/evp.h>

namespace cacontrol {

const EVP_MD* DigestForAlgorithm(std::int32_t algId)
{
    // Numbers outside 1 to 5 give null, which Sign and Verify treat as failure.
    switch (algId) {
    case 1:
        return EVP_sha1();
    case 2:
        return EVP_sha256();
    case 3:
        return EVP_sha384();
    case 4:
        return EVP_sha512();
    case 5:
        return EVP_sm3();
    default:
        return nullptr;
    }
}

std::optional<std::string> Sign(EVP_PKEY* key, const EVP_MD* digest, std::string_view data)
{
    crypto::MdCtxPtr context(EVP_MD_CTX_new());
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (!context || key == nullptr || digest == nullptr
        || EVP_DigestSignInit(context.get(), nullptr, digest, nullptr, key) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, bytes, data.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(
            context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes, data.size())
        != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // The second call stores the real length, which can be below the first for keys whose
    // signatures vary in size, so the string is trimmed to it.
    signature.resize(length);
    return signature;
}

bool Verify(EVP_PKEY* publicKey, const EVP_MD* digest, std::string_view data, std::string_view signature)
{
    crypto::MdCtxPtr context(EVP_MD_CTX_new());
    // Only a result of 1 counts as a good signature; 0 for a mismatch and negative values for
    // errors both give false.
    bool ok = context && publicKey != nullptr && digest != nullptr
        && EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, publicKey) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
               signature.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size())
            == 1;
    // Cleared in every case, so a rejected signature leaves nothing behind for later OpenSSL
    // calls.
    ERR_clear_error();
    return ok;
}

} // namespace cacontrol
