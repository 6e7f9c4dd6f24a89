// Reading the service's JSON replies by the shared value rules.
#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

namespace net {

// Parses one reply (comments allowed, any root value); false when it is not JSON.
bool ParseReply(std::string_view text, Json::Value& root);

// A value read as text: strings as they are, numbers in decimal, true/false, null as empty;
// std::nullopt for arrays and objects.
std::optional<std::string> ReadText(const Json::Value& value);

// Member `name` of an object root read as text (missing = null); std::nullopt when the root is not an
// object or the member is an array or object.
std::optional<std::string> ReadTextMember(const Json::Value& root, const char* name);

// A code text converted to an integer: leading blanks skipped, optional sign and the leading digits,
// anything else 0.
int ConvertCode(std::string_view text);

// A result code member read as text, then converted (reply variants B, C and D).
std::optional<int> ReadCodeMember(const Json::Value& root, const char* name);

// A member read as an integer (reply variant A): numbers and booleans convert, null gives 0;
// std::nullopt for texts, arrays, objects, out-of-range numbers, or a root that is not an object.
std::optional<int> ReadIntMember(const Json::Value& root, const char* name);

} // namespace net
