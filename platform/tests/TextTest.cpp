// Text conversions and byte-width cuts.
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace platform;

TEST(TextTest, GbkRoundTripOfChineseText)
{
    const std::string utf8 = "中文证书助手 ABC 123";
    const std::string gbk = Utf8ToGbk(utf8);
    // The bytes are compared only for the first two characters; the round trip checks the rest.
    EXPECT_EQ(gbk.substr(0, 4), "\xD6\xD0\xCE\xC4");
    // Six Chinese characters take two GBK bytes each and " ABC 123" takes eight single bytes,
    // which gives 20.
    EXPECT_EQ(gbk.size(), 6 * 2 + 8u);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(TextTest, InvalidInputIsMarkedNotDropped)
{
    // A byte that cannot be converted becomes "?" in its place, so the text around it survives;
    // the truncated UTF-8 sequence at the end of "x\xC3" is handled the same way.
    EXPECT_EQ(GbkToUtf8(std::string("a\xFF", 2) + "b"), "a?b");
    EXPECT_EQ(Utf8ToGbk("x\xC3"), "x?");
    EXPECT_EQ(Utf8ToGbk(""), "");
}

TEST(TextTest, AsciiPassesUnchangedAndOneHighByteIsStillConverted)
{
    std::string ascii;
    // All 128 ASCII codes, NUL included, are used, so each conversion must keep embedded zero
    // bytes.
    for (int c = 0; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    using Conversion = std::string (*)(std::string_view);
    const std::pair<const char*, Conversion> conversions[] = {
        { "Utf8ToGbk", Utf8ToGbk },
        { "GbkToUtf8", GbkToUtf8 },
        { "ValidUtf8", ValidUtf8 },
    };
    for (const auto& [name, convert] : conversions) {
        SCOPED_TRACE(name);
        EXPECT_EQ(convert(ascii), ascii);
        EXPECT_EQ(convert(""), "");
        // A single byte above 0x7F at the end takes the text through the converter.
        EXPECT_EQ(convert(ascii + "\xFF"), ascii + "?");
    }
    // After the ASCII prefix one Chinese character converts in both directions, and ValidUtf8
    // leaves valid multi-byte text as it is.
    EXPECT_EQ(Utf8ToGbk(ascii + "中"), ascii + "\xD6\xD0");
    EXPECT_EQ(GbkToUtf8(ascii + "\xD6\xD0"), ascii + "中");
    EXPECT_EQ(ValidUtf8(ascii + "中"), ascii + "中");
}

TEST(TextTest, Utf16RoundTripIncludingSurrogatePairs)
{
    const std::string utf8 = "证书 \xF0\x9F\x94\x91 key";
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    EXPECT_EQ(utf16[0], u'证');
    // The emoji lies beyond 16 bits and becomes a surrogate pair: 2 Chinese units, 1 space, 2
    // surrogates and 4 for " key" give 9.
    EXPECT_EQ(utf16.size(), 2 + 1 + 2 + 4u);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(Utf16ToUtf8(u""), "");
}

TEST(TextTest, CutNeverSplitsACharacter)
{
    struct Case {
        std::string text;
        std::size_t width;
        std::string expected;
    };
    // Widths count bytes, and each Chinese character takes three in UTF-8: width 5 fits only the
    // first, width 2 fits none, and "a中" at width 3 keeps "a" because the character would need
    // bytes 2 to 4.
    const Case cases[] = {
        { "abcdef", 4, "abcd" },
        { "abc", 10, "abc" },
        { "中文", 6, "中文" },
        { "中文", 5, "中" },
        { "中文", 4, "中" },
        { "中文", 3, "中" },
        { "中文", 2, "" },
        { "a中", 3, "a" },
        { "", 0, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToByteWidth(c.text, c.width), c.expected) << c.text << " / " << c.width;
}

TEST(TextTest, CopyToFieldTerminatesWithinCapacity)
{
    char field[6];
    std::memset(field, 'x', sizeof field);
    // The capacity includes the terminator: of 5 bytes, one 3-byte character plus NUL fit, while a
    // second would need 7; the sixth byte must stay untouched.
    CopyToField(field, 5, "中文字");
    EXPECT_STREQ(field, "中");
    EXPECT_EQ(field[5], 'x');
    // A capacity of 1 leaves room for the terminator only.
    CopyToField(field, 1, "abc");
    EXPECT_STREQ(field, "");
}

TEST(TextTest, CaseAndSpaceHelpers)
{
    // Case is ignored but length is not, ToLowerAscii leaves non-ASCII bytes unchanged, and
    // TrimSpaces also strips tabs, carriage returns and newlines.
    EXPECT_TRUE(EqualsNoCase("Param", "pARAM"));
    EXPECT_FALSE(EqualsNoCase("Param", "Params"));
    EXPECT_EQ(ToLowerAscii("USBKey 中"), "usbkey 中");
    EXPECT_EQ(TrimSpaces(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimSpaces("   "), "");
}

TEST(TextTest, LeadingIntegerRules)
{
    struct Case {
        const char* text;
        long long expected;
    };
    // Leading whitespace is skipped, one sign is accepted, parsing stops at the first non-digit,
    // no digits give 0, and overflow clamps to the long long limits.
    const Case cases[] = {
        { "0", 0 },
        { "42", 42 },
        { "  -7x", -7 },
        { "+5", 5 },
        { "\t\n12 3", 12 },
        { "", 0 },
        { "ok", 0 },
        { "-", 0 },
        { "1.9", 1 },
        { "99999999999999999999999", std::numeric_limits<long long>::max() },
        { "-99999999999999999999999", std::numeric_limits<long long>::min() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLeadingInteger(c.text), c.expected) << c.text;
}
