// Form encoding byte by byte.
#include "UrlEncoding.h"

#include "Hex.h"
#include "platform/Text.h"

namespace crypto {
namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '~';
}

} // namespace

std::string UrlEncode(std::string_view text, bool upperCase)
{
    const HexCase letters = upperCase ? HexCase::UPPER : HexCase::LOWER;
    // Sized for the worst case of three characters per byte, then cut to what was written: "a b!"
    // writes "a+b%21", 6 of the 12 reserved.
    std::string out(text.size() * 3, '\0');
    char* to = out.data();
    // Taking each byte as unsigned char keeps bytes above 0x7F positive, so c >> 4 yields the high
    // four bits.
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            *to++ = static_cast<char>(c);
        } else if (c == ' ') {
            *to++ = '+';
        } else {
            *to++ = '%';
            *to++ = HexDigit(c >> 4, letters);
            *to++ = HexDigit(c, letters);
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::string UrlDecode(std::string_view text)
{
    // Decoding never lengthens the text, so its size bounds the output.
    std::string out(text.size(), '\0');
    char* to = out.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" counts as an escape only when two more characters follow and both are hex digits;
        // otherwise it is copied as it is, so "%4" or "%zz" stays unchanged.
        const int high = text[i] == '%' && i + 2 < text.size() ? platform::HexDigitValue(text[i + 1]) : -1;
        // This test on high also keeps text[i + 2] from being read unless the bound was checked
        // first.
        const int low = high >= 0 ? platform::HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            *to++ = static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's ++i then moves past them.
            i += 2;
        } else {
            *to++ = text[i] == '+' ? ' ' : text[i];
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

} // namespace crypto
