// Hexadecimal encoding and decoding.
#include "Hex.h"

#include "Wipe.h"
#include "platform/Text.h"

namespace crypto {

std::string HexEncode(std::string_view bytes, HexCase letters)
{
    std::string out(bytes.size() * 2, '\0');
    char* to = out.data();
    for (unsigned char byte : bytes) {
        *to++ = HexDigit(byte >> 4, letters);
        *to++ = HexDigit(byte, letters);
    }
    return out;
}

std::optional<std::string> HexDecode(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string out(text.size() / 2, '\0');
    // Any character that is not a hexadecimal digit makes the OR of all values negative (-1).
    int digits = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = platform::HexDigitValue(text[2 * i]);
        const int low = platform::HexDigitValue(text[2 * i + 1]);
        digits |= high | low;
        out[i] = static_cast<char>((high & 0xF) << 4 | (low & 0xF));
    }
    if (digits < 0) {
        Wipe(out); // the bytes may be part of a key
        return std::nullopt;
    }
    return out;
}

} // namespace crypto
