// Y-form, N-form, content parameters and pieces on the DES, hex and Base64 of crypto/.
#include "CloudCodec.h"

#include "crypto/Base64.h"
#include "crypto/DesEcb.h"
#include "crypto/Hex.h"
#include "platform/Text.h"

#include <json/writer.h>

namespace clouddisk {
namespace {

// Shared by the Y-form and the N-form: the bytes are enciphered with the given key and the cipher
// is then written as hexadecimal, two characters per cipher byte.
std::string HexOfCipher(std::string_view key, std::string_view bytes)
{
    return crypto::HexEncode(crypto::DesEcbEncrypt(key, bytes));
}

} // namespace

std::string YForm(const CloudKeys& keys, std::string_view text)
{
    // The text is converted from UTF-8 to GBK before it is enciphered, so the service receives the
    // cipher of GBK bytes; NForm differs from this only in using keyN.
    return HexOfCipher(keys.keyY, platform::Utf8ToGbk(text));
}

std::string NForm(const CloudKeys& keys, std::string_view text)
{
    return HexOfCipher(keys.keyN, platform::Utf8ToGbk(text));
}

std::string CompactJson(const Json::Value& content)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, content) + "\n";
}

std::string ContentParam(const CloudKeys& keys, const Json::Value& content)
{
    return YForm(keys, CompactJson(content));
}

EncodedPiece EncodePiece(const CloudKeys& keys, std::string_view plain)
{
    // File content is enciphered as raw bytes, with no GBK conversion. The length is taken from
    // the cipher before Base64, so it counts enciphered bytes and not Base64 characters.
    const std::string cipher = crypto::DesEcbEncrypt(keys.keyN, plain);
    return { crypto::Base64Encode(cipher), static_cast<long long>(cipher.size()) };
}

std::optional<std::string> DecodePiece(const CloudKeys& keys, std::string_view body)
{
    std::optional<std::string> cipher = crypto::Base64Decode(body);
    // When the Base64 step fails, the DES step is never tried.
    if (!cipher)
        return std::nullopt;
    return crypto::DesEcbDecrypt(keys.keyN, *cipher);
}

} // namespace clouddisk
