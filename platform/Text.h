// Text conversions: UTF-8 <-> GBK (GB18030), UTF-8 <-> UTF-16, byte-width cuts.
#pragma once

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

// The value of a hexadecimal digit of either case, or -1.
inline constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);
std::string_view TrimSpaces(std::string_view text);

} // namespace platform
