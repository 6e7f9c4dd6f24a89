// Y-form, N-form, content parameters and pieces on DES and OpenSSL's Base64 coder.
#include "CloudCodec.h"

#include "DesCipher.h"
#include "envcheck/SysInfo.h"
#include "platform/Text.h"

#include <json/writer.h>
#include <openssl/evp.h>

namespace clouddisk {
namespace {

std::string HexOfCipher(std::string_view key, std::string_view text)
{
    const std::string cipher = DesEncrypt(key, platform::Utf8ToGbk(text));
    return CSysInfo::HexEncode(cipher.data(), cipher.size());
}

} // namespace

std::string YForm(const CloudKeys& keys, std::string_view text)
{
    return HexOfCipher(keys.keyY, text);
}

std::string NForm(const CloudKeys& keys, std::string_view text)
{
    return HexOfCipher(keys.keyN, text);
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

std::string Base64Encode(std::string_view bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

EncodedPiece EncodePiece(const CloudKeys& keys, std::string_view plain)
{
    const std::string cipher = DesEncrypt(keys.keyN, plain);
    return { Base64Encode(cipher), static_cast<long long>(cipher.size()) };
}

std::optional<std::string> DecodePiece(const CloudKeys& keys, std::string_view body)
{
    std::optional<std::string> cipher = Base64Decode(body);
    if (!cipher)
        return std::nullopt;
    return DesDecrypt(keys.keyN, *cipher);
}

} // namespace clouddisk
