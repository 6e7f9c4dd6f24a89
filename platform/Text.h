// Text conversions: UTF-8 <-> GBK (GB18030), UTF-8 <-> UTF-16, byte-width cuts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// GBK bytes as the Windows peers send and expect them; GB18030 keeps the conversion lossless.
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The text with each byte that is not part of a valid UTF-8 character replaced by '?', in one buffer (the
// text may be a secret that the caller wipes).
std::string ValidUtf8(std::string_view text);

// The longest prefix of at most maxBytes bytes that does not split a UTF-8 character.
std::string_view CutToByteWidth(std::string_view utf8, std::size_t maxBytes);

// Copies text into a fixed field of `capacity` bytes (terminator included), cut at a character boundary.
void CopyToField(char* field, std::size_t capacity, std::string_view utf8);

// Leading blanks skipped, an optional sign and the leading decimal digits; anything else gives 0.
// Saturates at the limits of long long.
long long ParseLeadingInteger(std::string_view text);

namespace detail {
inline constexpr std::array<signed char, 256> kHexDigitValues = [] {
    std::array<signed char, 256> values {};
    values.fill(-1);
    for (int c = 0; c < 10; ++c)
        values['0' + c] = static_cast<signed char>(c);
    for (int c = 0; c < 6; ++c)
        values['a' + c] = values['A' + c] = static_cast<signed char>(10 + c);
    return values;
}();
} // namespace detail

// The value of a hexadecimal digit of either case, or -1. A table: long hexadecimal texts are decoded
// without a branch per digit.
inline constexpr int HexDigitValue(char c)
{
    return detail::kHexDigitValues[static_cast<unsigned char>(c)];
}

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);
std::string_view TrimSpaces(std::string_view text);

} // namespace platform
