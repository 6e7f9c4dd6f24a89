// The Base64 variants: standard vectors, lines, and the characters each decoder skips, stops at or refuses.
#include "crypto/Base64.h"

#include <gtest/gtest.h>

#include <vector>

namespace crypto {
namespace {

// Raw bytes, paired with the text that the encoder writes and every decoder accepts for them.
struct Vector {
    std::string bytes;
    std::string text;
};

// The empty input and one to six bytes cover each padding case (one byte left over gives "==", two
// give "=", none gives no padding); the last vector adds bytes above 0x7F.
const std::vector<Vector>& StandardVectors()
{
    static const std::vector<Vector> vectors = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
        { std::string("\x00\xff\x10\x80\xfb\xef", 6), "AP8QgPvv" },
    };
    return vectors;
}

// Byte i is i * 7 cut to a char; because 7 and 256 share no factor, every 256 consecutive bytes
// hold each value once.
std::string AllBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

TEST(Base64Test, StandardVectorsEncodeAndDecodeEveryWay)
{
    // All five decoders must agree with the encoder on plain, correctly padded text.
    for (const Vector& v : StandardVectors()) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(Base64Encode(v.bytes), v.text);
        EXPECT_EQ(Base64Decode(v.text), v.bytes);
        EXPECT_EQ(Base64DecodeText(v.text), v.bytes);
        EXPECT_EQ(Base64DecodePem(v.text), v.bytes);
        EXPECT_EQ(Base64DecodeFiltered(v.text), v.bytes);
        EXPECT_EQ(Base64DecodeGroups(v.text), v.bytes);
    }
}

TEST(Base64Test, EveryLengthRoundTrips)
{
    // Lengths 0 to 7 hit each remainder of the length modulo 3 at least twice.
    for (std::size_t n = 0; n < 8; ++n) {
        const std::string bytes(n, '\xFB');
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes) << n;
    }
    const std::string large = AllBytes(100000);
    EXPECT_EQ(Base64Decode(Base64Encode(large)), large);
}

TEST(Base64Test, DecodeRefusesWhatTheEncoderNeverWrites)
{
    // The strict decoder refuses a length that is not a multiple of four, characters outside the
    // alphabet, and any break or blank, even one at the end or start.
    for (const char* text : { "abc", "Zm9vY", "!!!!", "Zm9\n", " Zm9", "Zm*v" })
        EXPECT_FALSE(Base64Decode(text).has_value()) << text;
}

TEST(Base64Test, LinesOf64WithAFinalLineFeed)
{
    const std::string bytes(100, '\x01');
    const std::string flat = Base64Encode(bytes);
    // 100 bytes make 34 groups of four characters (33 full and one padded), 136 in all: lines of
    // 64, 64 and 8.
    ASSERT_EQ(flat.size(), 136u);
    EXPECT_EQ(Base64EncodeLines(bytes),
        flat.substr(0, 64) + "\n" + flat.substr(64, 64) + "\n" + flat.substr(128) + "\n");
    // 48 bytes give exactly 64 characters, one full line, so only the final line feed is added and
    // no empty line follows it.
    EXPECT_EQ(Base64EncodeLines(std::string(48, 'x')), Base64Encode(std::string(48, 'x')) + "\n");
    // Empty input gives no line at all, not a lone line feed.
    EXPECT_EQ(Base64EncodeLines(""), "");

    const std::string large = AllBytes(5000);
    const std::optional<std::string> lines = Base64EncodeLines(large);
    ASSERT_TRUE(lines.has_value());
    // The first break comes after exactly 64 characters, and every lenient decoder reads the
    // broken text back.
    EXPECT_EQ(lines->find_first_of('\n'), 64u);
    EXPECT_EQ(Base64DecodeText(*lines), large);
    EXPECT_EQ(Base64DecodePem(*lines), large);
    EXPECT_EQ(Base64DecodeFiltered(*lines), large);
    EXPECT_EQ(Base64DecodeGroups(*lines), large);
}

TEST(Base64Test, TextSkipsBreaksAcceptsMissingPaddingAndRefusesTheRest)
{
    // DecodeText skips CR, LF, blanks and tabs, and accepts a final group without its padding.
    EXPECT_EQ(Base64DecodeText("YW\r\nI="), "ab");
    EXPECT_EQ(Base64DecodeText("Y W\tI\n"), "ab");
    EXPECT_EQ(Base64DecodeText("YWI"), "ab");
    // Refused here: a single dangling character, data after the padding, padding inside, too much
    // padding, a foreign character and bytes above 0x7F.
    for (const char* bad : { "Y", "YWI=x", "YW=I", "YWI===", "YW*I", "中文" })
        EXPECT_FALSE(Base64DecodeText(bad)) << bad;
    // The second argument is a limit: 20 characters (15 bytes) exceed 10 and are refused, while 8
    // characters (6 zero bytes) fit within 8.
    EXPECT_FALSE(Base64DecodeText(std::string(20, 'A'), 10));
    EXPECT_EQ(Base64DecodeText(std::string(8, 'A'), 8), std::string(6, '\0'));
}

TEST(Base64Test, PemSkipsBlanksAndBreaksAndRefusesTheRest)
{
    // PEM text may carry CR, LF, blanks and tabs between groups, but it must stay correctly
    // padded.
    EXPECT_EQ(Base64DecodePem("Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(Base64DecodePem(" Zm9v\tYg==\n"), "foob");
    // PEM refuses an unpadded or dangling end, foreign characters, and padding anywhere but at the
    // very end.
    for (const char* bad : { "Zm9vY", "Zm9vYg", "Zm*9v", "Zg==Zg==", "Z===", "Zm9=v" })
        EXPECT_FALSE(Base64DecodePem(bad).has_value()) << bad;
}

TEST(Base64Test, FilteredSkipsForeignCharactersAcceptsUnpaddedTextAndStopsAtAZeroByte)
{
    const struct {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        { "line breaks", "Zm9v\r\nYmFy\r\n", "foobar" },
        { "foreign characters", "Zm*9v Y-g=\t=", "foob" },
        { "unpadded, two characters over", "Zm9vYg", "foob" },
        { "unpadded, three characters over", "Zm9vYmE", "fooba" },
        { "a dangling character gives nothing", "Zm9vY", "foo" },
        { "text after the padding is read on", "Zm9=v", "foo" },
        { "padding inside is skipped", "Zg==Zg==", std::string("\x66\x06\x60", 3) },
        { "padding alone", "Z===", "" },
        { "a zero byte ends the text", std::string("Zm9v\0YmFy", 9), "foo" },
        { "a zero byte inside a group ends it too", std::string("Zm9vY\0mFy", 9), "foo" },
        { "a zero byte at the start", std::string("\0Zm9v", 5), "" },
    };
    // Filtered never refuses: it drops characters outside the alphabet and padding wherever they
    // stand, decodes what it can, and stops at the first zero byte.
    for (const auto& c : cases)
        EXPECT_EQ(Base64DecodeFiltered(c.text), c.bytes) << c.name;
}

TEST(Base64Test, GroupsSkippingEverythingElse)
{
    const struct {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        { "plain", "SGVsbG8gd29ybGQh", "Hello world!" },
        { "padding", "SGk=", "Hi" },
        { "two padding", "SA==", "H" },
        { "line breaks and padding", "SGVs\nbG8g\r\nd29y=bGQh", "Hello world!" },
        { "three characters give two bytes", "SGk", "Hi" },
        { "a lone character gives nothing", "SGVsbG8gd29ybGQhQ", "Hello world!" },
        { "NUL inside a group is skipped", std::string("SG\0Vs", 5), "Hel" },
        { "NUL at a group start ends the text", std::string("SGVs\0bG8g", 9), "Hel" },
        { "other characters are skipped", "S-G*V s", "Hel" },
        { "nothing but foreign characters", "*** ===", "" },
    };
    // Unlike Filtered, a zero byte ends the text only where a new group of four would begin;
    // inside a group it is skipped like any other foreign character.
    for (const auto& c : cases)
        EXPECT_EQ(Base64DecodeGroups(c.text), c.bytes) << c.name;
}

} // namespace
} // namespace crypto
