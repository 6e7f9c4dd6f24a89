// Hexadecimal: both letter cases, every byte value, and texts that are not hexadecimal.
#include "crypto/Hex.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace crypto {
namespace {

TEST(HexTest, EncodeInEitherLetterCase)
{
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    const std::string bytes("\x00\x1f\xab\xff", 4);
    EXPECT_EQ(HexEncode(bytes), "001FABFF");
    // Without a case argument the encoder writes upper-case letters.
    EXPECT_EQ(HexEncode(bytes, HexCase::LOWER), "001fabff");
    EXPECT_EQ(HexEncode(""), "");
}

TEST(HexTest, EveryByteRoundTripsFromEitherCase)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    EXPECT_EQ(HexDecode(HexEncode(bytes)), bytes);
    EXPECT_EQ(HexDecode(HexEncode(bytes, HexCase::LOWER)), bytes);
    // The decoder accepts mixed case within a single text.
    EXPECT_EQ(HexDecode("aBcD"), "\xAB\xCD");
    EXPECT_EQ(HexDecode(""), "");
}

TEST(HexTest, TextsThatAreNotHexadecimalAreRefused)
{
    // Refused: odd lengths, non-digits in either position, signs, blanks on either side and a "0x"
    // prefix.
    for (const char* bad : { "0", "ABC", "0G", "G0", "+1", " 1", "1 ", "0x1F", "ZZ00" })
        EXPECT_FALSE(HexDecode(bad).has_value()) << bad;
    // A zero byte is not a digit, even though it comes after a valid one.
    EXPECT_FALSE(HexDecode(std::string("1\0", 2)).has_value());
    EXPECT_FALSE(HexDecode("\xB0\x31").has_value()) << "a byte above 0x7F";
    // One wrong digit anywhere in a long text refuses all of it.
    const std::string digits = HexEncode(std::string(4096, '\x5A'));
    // The wrong digit goes first, just past the middle, and last, so neither the start, the middle
    // nor the end escapes the check.
    for (std::size_t at : { std::size_t { 0 }, digits.size() / 2 + 1, digits.size() - 1 }) {
        std::string text = digits;
        text[at] = 'x';
        EXPECT_FALSE(HexDecode(text).has_value()) << at;
    }
}

TEST(HexTest, DigitsAndTheirValues)
{
    for (unsigned v = 0; v < 16; ++v) {
        EXPECT_EQ(platform::HexDigitValue(HexDigit(v)), static_cast<int>(v));
        EXPECT_EQ(platform::HexDigitValue(HexDigit(v, HexCase::LOWER)), static_cast<int>(v));
    }
    EXPECT_EQ(HexDigit(0x1A), 'A') << "only the low four bits count";
    // Every char value is checked against a reference, where digits and a-f take their position in
    // the string and anything else gives -1.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const std::string_view digits = "0123456789abcdef";
        const std::size_t value
            = digits.find(static_cast<char>(byte >= 'A' && byte <= 'F' ? byte + 32 : byte));
        EXPECT_EQ(platform::HexDigitValue(c), value == std::string_view::npos ? -1 : static_cast<int>(value))
            << byte;
    }
}

} // namespace
} // namespace crypto
