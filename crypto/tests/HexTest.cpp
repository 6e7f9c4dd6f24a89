// Hexadecimal: both letter cases, every byte value, and texts that are not hexadecimal.
#include "crypto/Hex.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace crypto {
namespace {

TEST(HexTest, EncodeInEitherLetterCase)
{
    const std::string bytes("\x00\x1f\xab\xff", 4);
    EXPECT_EQ(HexEncode(bytes), "001FABFF");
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
    EXPECT_EQ(HexDecode("aBcD"), "\xAB\xCD");
    EXPECT_EQ(HexDecode(""), "");
}

TEST(HexTest, TextsThatAreNotHexadecimalAreRefused)
{
    for (const char* bad : { "0", "ABC", "0G", "G0", "+1", " 1", "1 ", "0x1F", "ZZ00" })
        EXPECT_FALSE(HexDecode(bad).has_value()) << bad;
    EXPECT_FALSE(HexDecode(std::string("1\0", 2)).has_value());
}

TEST(HexTest, DigitsAndTheirValues)
{
    for (unsigned v = 0; v < 16; ++v) {
        EXPECT_EQ(platform::HexDigitValue(HexDigit(v)), static_cast<int>(v));
        EXPECT_EQ(platform::HexDigitValue(HexDigit(v, HexCase::LOWER)), static_cast<int>(v));
    }
    EXPECT_EQ(HexDigit(0x1A), 'A') << "only the low four bits count";
    for (char c : { 'g', 'G', '/', ':', '@', '`', '\0' })
        EXPECT_EQ(platform::HexDigitValue(c), -1) << c;
}

} // namespace
} // namespace crypto
