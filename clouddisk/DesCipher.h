// DES in ECB mode with PKCS#5 padding, keyed by the first 8 bytes of a key text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clouddisk {

// Cipher bytes of `plain`; the length grows to the next multiple of 8 (a multiple of 8 grows by 8).
std::string DesEncrypt(std::string_view keyText, std::string_view plain);
// Plain bytes of `cipher`, or std::nullopt when its length or its padding is wrong.
std::optional<std::string> DesDecrypt(std::string_view keyText, std::string_view cipher);

} // namespace clouddisk
