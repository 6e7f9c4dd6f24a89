// Base64 decoding of the voucher list text through OpenSSL's EVP coder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace voucher {

// Standard alphabet; characters outside it are skipped and a zero byte ends the text.
// std::nullopt when the text is malformed or the result would exceed `capacity` bytes.
std::optional<std::string> Base64Decode(std::string_view text, std::size_t capacity);

} // namespace voucher
