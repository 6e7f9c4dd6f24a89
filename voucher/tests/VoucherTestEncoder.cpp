// An encoder of voucher lists for the tests, written against OpenSSL directly.
#include "VoucherTestEncoder.h"

#include "voucher/VoucherRecord.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdio>
#include <stdexcept>

namespace voucher::test {

// Elements follow kVoucherElementNames in order. A name equal to omit is skipped, and any name
// without a value gets v<name>, which lets tests recognise defaults.
std::string SpxxElement(const std::map<std::string, std::string>& values, std::string_view omit)
{
    std::string xml = "<SPXX>";
    for (const char* name : kVoucherElementNames) {
        if (omit == name)
            continue;
        auto it = values.find(name);
        xml += std::string("<") + name + ">" + (it != values.end() ? it->second : std::string("v") + name)
            + "</" + name + ">";
    }
    return xml + "</SPXX>";
}

std::string VoucherXmlDocument(const std::vector<std::string>& spxxElements)
{
    // SPXXS sits directly under the RESPONSE root, the shape the decoder reads.
    std::string xml = "<?xml version=\"1.0\"?><RESPONSE><SPXXS>";
    for (const std::string& spxx : spxxElements)
        xml += spxx;
    return xml + "</SPXXS></RESPONSE>";
}

std::string Base64Encode(std::string_view bytes)
{
    // EVP_EncodeBlock writes 4 characters per started group of 3 bytes plus a terminating zero, so
    // 5 bytes need 4*2+1 = 9. The resize keeps the n characters and drops the zero.
    std::string base64(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    base64.resize(static_cast<std::size_t>(n));
    return base64;
}

std::string EncodeVoucherList(std::string_view xml, std::string_view keyText)
{
    return EncryptToHex(Base64Encode(xml), keyText);
}

std::string EncryptToHex(std::string_view base64, std::string_view keyText)
{
    // Loaded once per process. DES lives in OpenSSL's legacy provider, and the default provider
    // has to be loaded alongside it once any provider is loaded explicitly.
    static const bool loaded
        = OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default");
    if (!loaded)
        throw std::runtime_error("legacy provider missing");

    // Shorter key text is padded with zero bytes, and bytes past the eighth are ignored.
    unsigned char key[8] = {};
    for (std::size_t i = 0; i < 8 && i < keyText.size(); ++i)
        key[i] = static_cast<unsigned char>(keyText[i]);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    // Leaves room for the input plus the padding block, which adds 1 to 8 bytes.
    std::string cipher(base64.size() + 16, '\0');
    int n1 = 0;
    int n2 = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    if (des == nullptr || EVP_EncryptInit_ex2(ctx, des, key, nullptr, nullptr) != 1
        || EVP_EncryptUpdate(ctx, out, &n1, reinterpret_cast<const unsigned char*>(base64.data()),
               static_cast<int>(base64.size()))
            != 1
        || EVP_EncryptFinal_ex(ctx, out + n1, &n2) != 1)
        throw std::runtime_error("DES-ECB encryption failed");
    EVP_CIPHER_free(des);
    EVP_CIPHER_CTX_free(ctx);
    // n1 + n2 is the padded length, a multiple of eight: 20 characters give 24 bytes.
    cipher.resize(static_cast<std::size_t>(n1 + n2));

    std::string hex;
    char pair[3];
    // Each byte becomes two upper-case hex digits; pair holds them and the terminating zero.
    for (unsigned char c : cipher) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        hex += pair;
    }
    return hex;
}

} // namespace voucher::test
