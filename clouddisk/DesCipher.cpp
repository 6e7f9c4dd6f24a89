// DES-ECB through OpenSSL's EVP interface; DES lives in the legacy provider.
#include "DesCipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <memory>
#include <mutex>

namespace clouddisk {
namespace {

constexpr std::size_t kKeyBytes = 8;
constexpr std::size_t kBlock = 8;

const EVP_CIPHER* DesEcb()
{
    // A function-local static is set up once, even with several threads calling; when the fetch
    // fails, nullptr is kept and every later Run returns none.
    static const EVP_CIPHER* cipher = [] {
        // Loading "legacy" replaces the implicit default provider, so load both.
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    return cipher;
}

// Short key texts are padded with zero bytes and long ones cut to their first 8 bytes: "abc" gives
// a, b, c and five zeros.
std::array<unsigned char, kKeyBytes> KeyBytes(std::string_view keyText)
{
    std::array<unsigned char, kKeyBytes> key {};
    for (std::size_t i = 0; i < kKeyBytes && i < keyText.size(); ++i)
        key[i] = static_cast<unsigned char>(keyText[i]);
    return key;
}

// Deleter that lets the unique_ptr free the EVP context on every return path of Run.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::string> Run(std::string_view keyText, std::string_view in, bool encrypt)
{
    const EVP_CIPHER* cipher = DesEcb();
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx)
        return std::nullopt;
    std::array<unsigned char, kKeyBytes> key = KeyBytes(keyText);
    // ECB takes no IV, so nullptr is passed; the last argument picks the direction, 1 to encipher
    // and 0 to decipher.
    bool ok = EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0) == 1;
    // Wipes the local key copy as soon as the context has been set up, before either return.
    key.fill(0);
    if (!ok)
        return std::nullopt;
    // One extra block of room, because padding on encipher adds 1 to 8 bytes: 16 plain bytes give
    // 24.
    std::string out(in.size() + kBlock, '\0');
    int written = 0;
    int last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(in.data()),
            static_cast<int>(in.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1)
        return std::nullopt;
    // Trims to what Update and Final wrote together; deciphering drops the padding here.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace

std::string DesEncrypt(std::string_view keyText, std::string_view plain)
{
    // Enciphering always yields at least 8 bytes, even for empty plain text, so an empty result
    // can only mean failure.
    return Run(keyText, plain, true).value_or(std::string());
}

std::optional<std::string> DesDecrypt(std::string_view keyText, std::string_view cipher)
{
    // Refused before OpenSSL when empty or not whole blocks: 12 bytes gives none.
    if (cipher.empty() || cipher.size() % kBlock != 0)
        return std::nullopt;
    return Run(keyText, cipher, false);
}

} // namespace clouddisk
