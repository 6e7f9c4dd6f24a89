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
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = platform::HexDigitValue(text[2 * i]);
        const int low = platform::HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            Wipe(out); // the bytes so far may be part of a key
            return std::nullopt;
        }
        out[i] = static_cast<char>(high << 4 | low);
    }
    return out;
}

} // namespace crypto
