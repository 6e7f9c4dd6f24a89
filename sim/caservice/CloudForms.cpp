// Hexadecimal, DES and GBK steps of the cloud forms, with the keys the client reads from its settings.
#include "CloudForms.h"

#include "clouddisk/CloudKeys.h"
#include "clouddisk/DesCipher.h"
#include "platform/Text.h"

#include <json/reader.h>

#include <memory>

namespace caservice {
namespace {

int Nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unhex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string out(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = Nibble(hex[2 * i]);
        const int low = Nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out[i] = static_cast<char>(high * 16 + low);
    }
    return out;
}

} // namespace

std::optional<std::string> OpenCloudForm(std::string_view hex, CloudKey key)
{
    std::optional<std::string> cipher = Unhex(hex);
    if (!cipher)
        return std::nullopt;
    const clouddisk::CloudKeys keys = clouddisk::LoadCloudKeys();
    std::optional<std::string> plain
        = clouddisk::DesDecrypt(key == CloudKey::Y ? keys.keyY : keys.keyN, *cipher);
    if (!plain)
        return std::nullopt;
    return platform::GbkToUtf8(*plain);
}

std::optional<Json::Value> ParseCloudJson(std::string_view text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
        return std::nullopt;
    return root;
}

std::optional<Json::Value> OpenCloudContent(std::string_view hex)
{
    std::optional<std::string> text = OpenCloudForm(hex, CloudKey::Y);
    return text ? ParseCloudJson(*text) : std::nullopt;
}

std::string MobileOfMember(const Json::Value& content, const char* member)
{
    const Json::Value& value = content[member];
    if (!value.isString())
        return {};
    return OpenCloudForm(value.asString(), CloudKey::N).value_or("");
}

} // namespace caservice
