// Building and enciphering the voucher list answer.
#include "VoucherListEncoding.h"

#include "crypto/OpenSslHandles.h"
#include "crypto/Wipe.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

namespace caservice {
namespace {

// Replaces &, < and > by their XML entities and copies every other byte unchanged, including
// multi-byte UTF-8, so "A<B&C" becomes "A&lt;B&amp;C". Quotes are left as they are because values
// only ever appear as element text.
std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Base64, DES and hex are written here again on purpose: the tests compare the client's decoding with this
// independent encoder, so it must not share the client's code.
const EVP_CIPHER* DesEcb()
{
    // The lambda runs once, on the first call, under C++'s thread-safe static initialisation.
    // DES-ECB comes from OpenSSL 3's legacy provider. Once a provider has been loaded explicitly,
    // the default one is no longer loaded on its own, so it is loaded here as well. A failed fetch
    // leaves the static null for every later call, and EncodeVoucherList checks for that.
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    return cipher;
}

} // namespace

const std::vector<std::string>& VoucherElementNames()
{
    // Built once and returned by reference; this order fixes the order of the elements inside each
    // SPXX.
    static const std::vector<std::string> names = {
        "SPHM",
        "NSRSBH",
        "NSRMC",
        "NSRSWJGDM",
        "NSRSWJGMC",
        "SSSQ_Q",
        "SSSQ_Z",
        "SL",
        "KSSL",
        "JKSJ",
        "SJJE",
        "ZSXMDM",
        "ZSXMMC",
        "ZSPMDM",
        "ZSPMMC",
        "JYLXDM",
        "JYLXMC",
        "PZZLDM",
        "PZZLMC",
        "YHZH",
        "BZ",
        "WSPZH",
        "ZSSWJGDM",
        "ZSSWJGMC",
        "WSZKJSJ",
    };
    return names;
}

std::string VoucherListXml(const std::vector<Json::Value>& records, bool withSpxxs)
{
    // CODE is always 0. With withSpxxs true, an empty record list still yields "<SPXXS></SPXXS>".
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RESPONSE><HEAD><CODE>0</CODE></HEAD>";
    if (!withSpxxs)
        return xml + "</RESPONSE>";
    xml += "<SPXXS>";
    for (const Json::Value& record : records) {
        xml += "<SPXX>";
        // Record members not in this list are ignored. Values go through jsoncpp's asString, so
        // numbers and booleans are written as their text.
        for (const std::string& name : VoucherElementNames())
            if (record.isMember(name))
                xml += "<" + name + ">" + Escape(record[name].asString()) + "</" + name + ">";
        xml += "</SPXX>";
    }
    return xml + "</SPXXS></RESPONSE>";
}

std::optional<std::string> EncodeVoucherList(std::string_view xml, std::string_view keyText)
{
    // EVP_EncodeBlock writes 4 characters for every started group of 3 bytes, plus a NUL. For 10
    // bytes of XML that is 4*4+1 = 17, and the resize to the returned 16 drops the NUL.
    std::string base64(4 * ((xml.size() + 2) / 3) + 1, '\0');
    base64.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
        reinterpret_cast<const unsigned char*>(xml.data()), static_cast<int>(xml.size()))));

    const EVP_CIPHER* cipher = DesEcb();
    crypto::CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    if (cipher == nullptr || !ctx)
        return std::nullopt;
    // Bytes of keyText past the eighth are ignored, and a shorter text is padded with zero bytes.
    // The copy is wiped as soon as the context has been initialised with it.
    unsigned char key[8] = {};
    for (std::size_t i = 0; i < sizeof key && i < keyText.size(); ++i)
        key[i] = static_cast<unsigned char>(keyText[i]);
    const bool ready = EVP_EncryptInit_ex2(ctx.get(), cipher, key, nullptr, nullptr) == 1;
    crypto::Wipe(key, sizeof key);
    // PKCS#5 padding adds 1 to 8 bytes, so 8 extra bytes always suffice; 16 Base64 characters
    // encrypt to 24 bytes.
    std::string encrypted(base64.size() + 8, '\0');
    auto* out = reinterpret_cast<unsigned char*>(encrypted.data());
    int written = 0;
    int last = 0;
    if (!ready
        || EVP_EncryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(base64.data()),
               static_cast<int>(base64.size()))
            != 1
        || EVP_EncryptFinal_ex(ctx.get(), out + written, &last) != 1)
        return std::nullopt;
    encrypted.resize(static_cast<std::size_t>(written + last));

    // Each byte becomes two upper-case digits, high nibble first, so 0x3F gives "3F".
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(encrypted.size() * 2);
    for (unsigned char c : encrypted) {
        hex += digits[c >> 4];
        hex += digits[c & 0x0F];
    }
    return hex;
}

} // namespace caservice
