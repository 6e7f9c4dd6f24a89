// Form encoding of texts in request bodies and replies.
#pragma once

#include <string>
#include <string_view>

namespace crypto {

// Letters, digits, "-", "." and "~" are kept, a space becomes "+", every other byte "%" and two digits of
// the chosen letter case.
std::string UrlEncode(std::string_view text, bool upperCase);
// "%" and two digits of either case become that byte, "+" a space; everything else is kept as it is.
std::string UrlDecode(std::string_view text);

} // namespace crypto
