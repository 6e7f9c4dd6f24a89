// DES-ECB on the EVP interface; the legacy provider is loaded once per process.
#include "DesEcb.h"

#include "OpenSslHandles.h"
#include "Wipe.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <array>

namespace crypto {
namespace {

constexpr std::size_t kBlock = 8;

// DES lives in the legacy provider; loading it replaces the implicit default provider, so "default" is
// loaded beside it. The static is initialised once, thread-safely; the cipher is never freed.
const EVP_CIPHER* DesEcbCipher()
{
    static const EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    return cipher;
}

std::optional<std::string> Run(std::string_view keyText, std::string_view in, bool encrypt)
{
    const EVP_CIPHER* cipher = DesEcbCipher();
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    if (cipher == nullptr || !ctx)
        return std::nullopt;
    std::array<unsigned char, kBlock> key {};
    std::copy_n(keyText.begin(), std::min(keyText.size(), key.size()), key.begin());
    const bool ready
        = EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), nullptr, encrypt ? 1 : 0, nullptr) == 1;
    Wipe(key.data(), key.size());
    if (!ready)
        return std::nullopt;

    std::string out(in.size() + kBlock, '\0');
    int written = 0;
    int last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(in.data()),
            static_cast<int>(in.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace

std::string DesEcbEncrypt(std::string_view keyText, std::string_view plain)
{
    return Run(keyText, plain, true).value_or(std::string());
}

std::optional<std::string> DesEcbDecrypt(std::string_view keyText, std::string_view cipher)
{
    if (cipher.empty() || cipher.size() % kBlock != 0)
        return std::nullopt;
    return Run(keyText, cipher, false);
}

} // namespace crypto
