// Opening what the cloud disk client sends: Y-forms, N-forms and enciphered JSON content.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace caservice {

enum class CloudKey { Y, N };

// The UTF-8 text of a Y-form or N-form (hexadecimal DES cipher of GBK bytes); none when it does not open.
std::optional<std::string> OpenCloudForm(std::string_view hex, CloudKey key);
// A JSON object text; none when it is not one.
std::optional<Json::Value> ParseCloudJson(std::string_view text);
// A JSON object sent enciphered with key Y; none when it does not open or is not an object.
std::optional<Json::Value> OpenCloudContent(std::string_view hex);
// A member given as a JSON integer or as decimal text; -1 when it is neither.
std::int64_t ContentNumber(const Json::Value& content, const char* member);
// A member given as text or as a JSON integer; empty when it is neither.
std::string ContentText(const Json::Value& content, const char* member);
// The mobile named by the N-form in `member` of `content`; empty when it does not open.
std::string MobileOfMember(const Json::Value& content, const char* member);

} // namespace caservice
