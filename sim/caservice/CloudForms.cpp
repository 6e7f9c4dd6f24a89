// Hexadecimal, DES and GBK steps of the cloud forms, with the keys the client reads from its settings.
#include "CloudForms.h"

#include "config/Settings.h"
#include "crypto/DesEcb.h"
#include "crypto/Hex.h"
#include "platform/Text.h"

#include <json/reader.h>

#include <memory>

namespace caservice {
namespace {

// Read at the first cloud request and kept while the service runs, like the client's keys.
const std::string& KeyText(CloudKey key)
{
    // Function-local statics are set once, on the first call for either key. Later changes to the
    // settings are not seen until the service starts again.
    static const std::string y = ReadSetting(setting::kDesKeyY);
    static const std::string n = ReadSetting(setting::kDesKeyN);
    return key == CloudKey::Y ? y : n;
}

} // namespace

std::optional<std::string> OpenCloudForm(std::string_view hex, CloudKey key)
{
    std::optional<std::string> cipher = crypto::HexDecode(hex);
    // The hex is decoded, then deciphered with DES ECB under the chosen key; a failure in either
    // step gives none.
    std::optional<std::string> plain = cipher ? crypto::DesEcbDecrypt(KeyText(key), *cipher) : std::nullopt;
    if (!plain)
        return std::nullopt;
    // The deciphered bytes are GBK and come back as UTF-8.
    return platform::GbkToUtf8(*plain);
}

std::optional<Json::Value> ParseCloudJson(std::string_view text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // A root that parses but is not an object, such as an array, is refused, and parse errors are
    // dropped.
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
        return std::nullopt;
    return root;
}

std::optional<Json::Value> OpenCloudContent(std::string_view hex)
{
    std::optional<std::string> text = OpenCloudForm(hex, CloudKey::Y);
    return text ? ParseCloudJson(*text) : std::nullopt;
}

std::int64_t ContentNumber(const Json::Value& content, const char* member)
{
    const Json::Value& value = content[member];
    // A missing member reads as null, so it falls through both tests to -1, and so does a JSON
    // real or boolean.
    if (value.isIntegral())
        return value.asInt64();
    return value.isString() ? platform::ParseLeadingInteger(value.asString()) : -1;
}

std::string ContentText(const Json::Value& content, const char* member)
{
    const Json::Value& value = content[member];
    // The integer 5 gives "5"; null, reals, booleans, arrays and objects give an empty text.
    return value.isString()  ? value.asString()
        : value.isIntegral() ? std::to_string(value.asInt64())
                             : std::string();
}

std::string MobileOfMember(const Json::Value& content, const char* member)
{
    const Json::Value& value = content[member];
    if (!value.isString())
        return {};
    // Both a member that is not text and a form that does not open give an empty mobile.
    return OpenCloudForm(value.asString(), CloudKey::N).value_or("");
}

} // namespace caservice
