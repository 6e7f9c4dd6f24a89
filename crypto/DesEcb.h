// DES in ECB mode with PKCS#5 padding, keyed by the first 8 bytes of a key text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace crypto {

// A key text shorter than 8 bytes is padded with zero bytes. The cipher's length is the plain length
// rounded up to the next multiple of 8 (a multiple of 8 grows by 8); empty only when DES is unavailable.
std::string DesEcbEncrypt(std::string_view keyText, std::string_view plain);
// The plain bytes; none when `cipher` is empty or not whole blocks, its padding is wrong, or DES is
// unavailable.
std::optional<std::string> DesEcbDecrypt(std::string_view keyText, std::string_view cipher);

} // namespace crypto
