// Size, URL, hexadecimal and time texts.
#include "envcheck/SysInfo.h"

#include "platform/Environment.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

// Negative sizes show as 0B. Units step by 1024, with one decimal that is dropped when it is zero.
// Rounding happens after the unit is chosen, so 1048575 bytes is 1023.999 KB, shown as 1024KB and
// not as 1MB. 1288490189 bytes is about 1.2000 GB, shown as 1.2GB.
TEST(TextHelpersTest, FormatSize)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        { 0, "0B" },
        { -5, "0B" },
        { 1, "1B" },
        { 1023, "1023B" },
        { 1024, "1KB" },
        { 1536, "1.5KB" },
        { 2048, "2KB" },
        { 1048575, "1024KB" },
        { 1048576, "1MB" },
        { 1572864, "1.5MB" },
        { 1073741824, "1GB" },
        { 5368709120LL * 2, "10GB" },
        { 1288490189, "1.2GB" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysInfo::FormatSize(c.bytes), c.text) << c.bytes;
}

TEST(TextHelpersTest, UrlEncodingBothCasesAndDecoding)
{
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // Letters, digits and "-.~" stay as they are and a space becomes '+'. Every other byte, '_'
    // included, is escaped, and each byte of a UTF-8 character is escaped on its own. The flag
    // only picks the hex case, and decoding accepts both cases.
    const Case cases[] = {
        { "a_b", "a%5Fb", "a%5fb" },
        { "a b", "a+b", "a+b" },
        { "Az09-.~", "Az09-.~", "Az09-.~" },
        { "中", "%E4%B8%AD", "%e4%b8%ad" },
        { "a=1&b=/", "a%3D1%26b%3D%2F", "a%3d1%26b%3d%2f" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSysInfo::UrlEncode(c.text, true), c.upper);
        EXPECT_EQ(CSysInfo::UrlEncode(c.text, false), c.lower);
        EXPECT_EQ(CSysInfo::UrlDecode(c.upper), c.text);
        EXPECT_EQ(CSysInfo::UrlDecode(c.lower), c.text);
    }
    // A '%' without two hex digits after it is kept as plain text.
    EXPECT_EQ(CSysInfo::UrlDecode("100%"), "100%");
    EXPECT_EQ(CSysInfo::UrlDecode("%zz%4"), "%zz%4");
}

TEST(TextHelpersTest, HexEncodeIsUpperCase)
{
    const unsigned char bytes[] = { 0x00, 0x1f, 0xab, 0xff };
    // Two upper-case hex digits per byte; a length of 0 gives an empty text.
    EXPECT_EQ(CSysInfo::HexEncode(bytes, sizeof bytes), "001FABFF");
    EXPECT_EQ(CSysInfo::HexEncode(bytes, 0), "");
}

TEST(TextHelpersTest, EpochTimeInLocalTime)
{
    platform::testsupport::Sandbox sandbox;
    const std::optional<std::string> oldTz = platform::EnvironmentValue("TZ");
    // TZ is set to UTC so that local time equals UTC for the expected texts, and the earlier
    // value, or its absence, is restored afterwards.
    platform::SetEnvironmentValue("TZ", "UTC");
    EXPECT_EQ(CSysInfo::FormatEpochTime("0"), "1970-01-01 00:00:00");
    // Only leading digits are read: an empty text counts as 0, trailing letters are ignored, and a
    // number too large to convert gives an empty result.
    EXPECT_EQ(CSysInfo::FormatEpochTime(""), "1970-01-01 00:00:00");
    EXPECT_EQ(CSysInfo::FormatEpochTime("1436918400abc"), "2015-07-15 00:00:00");
    EXPECT_EQ(CSysInfo::FormatEpochTime("99999999999999999999"), "");
    if (oldTz)
        platform::SetEnvironmentValue("TZ", *oldTz);
    else
        platform::UnsetEnvironmentValue("TZ");
}
