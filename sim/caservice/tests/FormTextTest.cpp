// Decoding and encoding of form text.
#include "sim/caservice/FormText.h"

#include <gtest/gtest.h>

using namespace caservice;

// Malformed escapes such as a trailing "%", "%4" or "%zz" pass through unchanged. Escaped UTF-8
// bytes rebuild multibyte text, and hex digits match in either case.
TEST(FormTextTest, DecodesPercentAndPlus)
{
    const std::pair<const char*, const char*> cases[] = {
        { "a+b", "a b" },
        { "%41%2f%2F", "A//" },
        { "%E4%B8%AD", "中" },
        { "中文", "中文" },
        { "100%", "100%" },
        { "%4", "%4" },
        { "%zz", "%zz" },
        { "", "" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DecodeFormValue(in), out) << in;
}

TEST(FormTextTest, SplitsPairsLaterOnesWin)
{
    // "c" has no "=", so it maps to an empty value. The empty piece between "&&" is dropped, and
    // the second "a" replaces the first, which leaves four keys. "d" is decoded after splitting,
    // so its escaped "=" stays in the value.
    auto pairs = ParseForm("a=1&b=&c&&a=2&d=x%3Dy");
    EXPECT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs["a"], "2");
    EXPECT_EQ(pairs["b"], "");
    EXPECT_EQ(pairs["c"], "");
    EXPECT_EQ(pairs["d"], "x=y");
    EXPECT_TRUE(ParseForm("").empty());
}

TEST(FormTextTest, EncodingRoundTrips)
{
    const std::string text = "a b&c=d/中文%+~";
    const std::string encoded = EncodeFormValue(text);
    // None of these characters may survive encoding, because each one splits or alters a form
    // value.
    EXPECT_EQ(encoded.find_first_of(" &=/+"), std::string::npos);
    EXPECT_EQ(DecodeFormValue(encoded), text);
}
