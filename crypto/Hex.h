// Hexadecimal texts of bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace crypto {

enum class HexCase { UPPER, LOWER };

// The digit of a value from 0 to 15 (a digit's value: platform::HexDigitValue).
inline char HexDigit(unsigned value, HexCase letters = HexCase::UPPER)
{
    constexpr const char* kUpper = "0123456789ABCDEF";
    constexpr const char* kLower = "0123456789abcdef";
    return (letters == HexCase::UPPER ? kUpper : kLower)[value & 0x0F];
}

// Two digits per byte.
std::string HexEncode(std::string_view bytes, HexCase letters = HexCase::UPPER);
// Digits of either case, two per byte; none for an odd length or any other character (the bytes decoded
// until then are wiped).
std::optional<std::string> HexDecode(std::string_view text);

} // namespace crypto
