// DES-ECB decryption on the EVP interface; the legacy provider is loaded once per process.
#include "DesEcb.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>

namespace voucher {
namespace {

// DES lives in the legacy provider; "default" is loaded beside it so that the other algorithms stay.
const EVP_CIPHER* DesEcbCipher()
{
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    return cipher;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

std::optional<std::string> DesEcbDecrypt(std::string_view data, std::string_view keyText)
{
    const EVP_CIPHER* cipher = DesEcbCipher();
    if (cipher == nullptr || data.empty() || data.size() % 8 != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;

    unsigned char key[8] = {};
    std::copy_n(keyText.begin(), std::min<std::size_t>(keyText.size(), sizeof key), key);
    const bool ready = EVP_DecryptInit_ex2(ctx.get(), cipher, key, nullptr, nullptr) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ready)
        return std::nullopt;

    std::string out(data.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(data.data()),
            static_cast<int>(data.size()))
            != 1
        || EVP_DecryptFinal_ex(ctx.get(), dst + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace voucher
