// The mobile and e-mail checks of the login pages, the saved mobile's mask and the field length.
#include "clouddisk/LoginFormats.h"

#include <gtest/gtest.h>

using namespace clouddisk;

TEST(LoginFormatsTest, MobileNumbersMatchTheWholeText)
{
    // Each text is paired with whether IsMobileNumber must accept it, and a failing text is
    // printed with the failure. Accepted numbers start with 1 followed by 3, 4, 5, 7 or 8 and have
    // exactly 11 characters. Prefixes 12, 16 and 19, lengths 10 and 12, a letter, a leading space
    // and the empty text are all rejected.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        { "13800138000", true },
        { "14700000000", true },
        { "15912345678", true },
        { "17012345678", true },
        { "18812345678", true },
        { "1,123456789", true }, // the comma is in the character class
        { "12800138000", false },
        { "16800138000", false },
        { "19800138000", false },
        { "1380013800", false },
        { "138001380001", false },
        { "13a00138000", false },
        { " 13800138000", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMobileNumber(c.text), c.valid) << c.text;
}

TEST(LoginFormatsTest, EmailAddressesMatchTheWholeText)
{
    // The local part takes letters, digits and underscore but no dot. A domain with too many
    // labels, one without a dot, an empty local part, a doubled @ and non-ASCII characters are all
    // rejected.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        { "demo@velmora.test", true },
        { "a_1@b2.c3", true },
        { "user@mail.example.cn", true },
        { "user@mail.example-cn", true }, // the second dot of the pattern is any character
        { "user@a.b.c.d", false },
        { "first.last@velmora.test", false },
        { "user@velmora", false },
        { "@velmora.test", false },
        { "user@@velmora.test", false },
        { "用户@velmora.test", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmailAddress(c.text), c.valid) << c.text;
}

TEST(LoginFormatsTest, SavedMobileKeepsItsFirstThreeCharacters)
{
    // One '*' replaces each character after the third, so 11 characters give 3 kept and 8 stars. A
    // 3-character text gets no stars.
    EXPECT_EQ(MaskSavedMobile("13800138000"), "138********");
    EXPECT_EQ(MaskSavedMobile("138"), "138");
}

TEST(LoginFormatsTest, FieldLengthCountsCharactersNotBytes)
{
    EXPECT_EQ(FieldLength("abc"), 3u);
    // Two Chinese characters plus the 13 characters of "@velmora.test" make 15. Counting the UTF-8
    // bytes would give 19.
    EXPECT_EQ(FieldLength("邮箱@velmora.test"), 15u);
    EXPECT_EQ(FieldLength(""), 0u);
}
