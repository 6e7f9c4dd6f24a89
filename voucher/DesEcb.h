// DES in ECB mode with PKCS#5 padding, through OpenSSL's legacy provider.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace voucher {

// Decrypts with the first 8 bytes of keyText (a shorter text is padded with zero bytes).
// std::nullopt when the cipher is unavailable, the length is not a multiple of 8 or the padding is wrong.
std::optional<std::string> DesEcbDecrypt(std::string_view data, std::string_view keyText);

} // namespace voucher
