// Form text: "name=value&..." pairs as the service receives them in queries and bodies.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace caservice {

// Percent-decoding with "+" as a space; a "%" not followed by two hexadecimal digits is kept.
std::string DecodeFormValue(std::string_view text);
// Splits and decodes the pairs; a later pair replaces an earlier one of the same name.
std::map<std::string, std::string> ParseForm(std::string_view text);
// Percent-encodes everything except letters, digits and "-_.~".
std::string EncodeFormValue(std::string_view text);

} // namespace caservice
