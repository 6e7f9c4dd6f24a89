// Reply parsing and value reading on jsoncpp; nothing here throws.
#include "JsonReply.h"

#include <json/reader.h>

#include "platform/Text.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace net {

bool ParseReply(std::string_view text, Json::Value& root)
{
    Json::CharReaderBuilder builder;
    // Comments are skipped and any value may be the root, so a bare string or number parses too.
    builder["allowComments"] = true;
    builder["strictRoot"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        // jsoncpp may throw while parsing; catching that here keeps ParseReply from throwing.
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> ReadText(const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue:
        return std::string();
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // getString takes the whole stored text, zero bytes included.
        value.getString(&begin, &end);
        return std::string(begin, end);
    }
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::booleanValue:
        // Numbers and booleans become their jsoncpp text, for example 42 gives "42" and true gives
        // "true".
        return value.asString();
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ReadTextMember(const Json::Value& root, const char* name)
{
    if (!root.isObject())
        return std::nullopt;
    // On a const object a missing member reads as null, so it comes back as an empty text.
    return ReadText(root[name]);
}

int ConvertCode(std::string_view text)
{
    // The result is clamped into int range, so "99999999999" gives INT_MAX, 2147483647.
    return static_cast<int>(std::clamp<long long>(platform::ParseLeadingInteger(text), INT_MIN, INT_MAX));
}

std::optional<int> ReadCodeMember(const Json::Value& root, const char* name)
{
    std::optional<std::string> text = ReadTextMember(root, name);
    if (!text)
        return std::nullopt;
    return ConvertCode(*text);
}

std::optional<int> ReadIntMember(const Json::Value& root, const char* name)
{
    if (!root.isObject())
        return std::nullopt;
    const Json::Value& value = root[name];
    if (value.isNull())
        return 0;
    if (value.isBool())
        return value.asBool() ? 1 : 0;
    // Only values that fit an int convert; 3000000000 gives nullopt rather than a wrapped value.
    if (value.isNumeric() && value.isConvertibleTo(Json::intValue))
        return value.asInt();
    return std::nullopt;
}

} // namespace net
