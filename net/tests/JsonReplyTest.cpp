// The shared reply rules: parsing, text reading, code conversion and integer reading.
#include "net/JsonReply.h"

#include <gtest/gtest.h>

using namespace net;

namespace {

// Fails the test on text that does not parse, but still returns the root so the caller keeps
// running.
Json::Value Parse(std::string_view text)
{
    Json::Value root;
    EXPECT_TRUE(ParseReply(text, root)) << text;
    return root;
}

} // namespace

// Comments are accepted around the value, and arrays and strings are accepted as the root; empty
// or incomplete text is rejected.
TEST(JsonReplyTest, ParsingAcceptsCommentsAndAnyRootAndRejectsNonJson)
{
    Json::Value root;
    EXPECT_TRUE(ParseReply("/* c */ {\"a\":1} // end", root));
    EXPECT_TRUE(ParseReply("[1,2]", root));
    EXPECT_TRUE(ParseReply("\"text\"", root));
    EXPECT_FALSE(ParseReply("", root));
    EXPECT_FALSE(ParseReply("not json", root));
    EXPECT_FALSE(ParseReply("{\"a\":", root));
}

TEST(JsonReplyTest, CodeMembersFollowTheConversionTable)
{
    struct Case {
        const char* reply;
        const char* member;
        std::optional<int> code;
    };
    // For ReadCodeMember, a missing, null, empty, non-numeric or boolean member gives 0. A string
    // is read from leading spaces, a sign and digits up to the first other character ("  +12abc"
    // gives 12), and overflow stops at INT32_MAX. Array or object members and roots that are not
    // objects give nullopt.
    const Case cases[] = {
        { R"({"resultCode":"0"})", "resultCode", 0 },
        { R"({"resultCode":0})", "resultCode", 0 },
        { R"({"resultCode":3})", "resultCode", 3 },
        { R"({"result":"-1"})", "result", -1 },
        { R"({})", "resultCode", 0 },
        { R"({"resultCode":null})", "resultCode", 0 },
        { R"({"resultCode":""})", "resultCode", 0 },
        { R"({"resultCode":"ok"})", "resultCode", 0 },
        { R"({"resultCode":"  +12abc"})", "resultCode", 12 },
        { R"({"resultCode":true})", "resultCode", 0 },
        { R"({"resultCode":"99999999999"})", "resultCode", INT32_MAX },
        { R"({"resultCode":[1]})", "resultCode", std::nullopt },
        { R"({"resultCode":{"a":1}})", "resultCode", std::nullopt },
        { R"([{"resultCode":1}])", "resultCode", std::nullopt },
        { R"("resultCode")", "resultCode", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCodeMember(Parse(c.reply), c.member), c.code) << c.reply;
}

TEST(JsonReplyTest, TextReadingRules)
{
    // Numbers and booleans come back as text, and null or missing members as an empty string; only
    // arrays and objects give nullopt.
    const Json::Value root
        = Parse(R"({"s":"中文","n":42,"neg":-7,"t":true,"f":false,"z":null,"a":[],"o":{}})");
    EXPECT_EQ(ReadTextMember(root, "s"), "中文");
    EXPECT_EQ(ReadTextMember(root, "n"), "42");
    EXPECT_EQ(ReadTextMember(root, "neg"), "-7");
    EXPECT_EQ(ReadTextMember(root, "t"), "true");
    EXPECT_EQ(ReadTextMember(root, "f"), "false");
    EXPECT_EQ(ReadTextMember(root, "z"), "");
    EXPECT_EQ(ReadTextMember(root, "missing"), "");
    EXPECT_EQ(ReadTextMember(root, "a"), std::nullopt);
    EXPECT_EQ(ReadTextMember(root, "o"), std::nullopt);
}

TEST(JsonReplyTest, TextKeepsEmbeddedZeroBytes)
{
    const Json::Value root = Parse(R"({"s":"a\u0000b"})");
    EXPECT_EQ(ReadTextMember(root, "s"), std::string("a\0b", 3));
}

TEST(JsonReplyTest, IntegerReadingOfVariantA)
{
    // ReadIntMember gives true as 1, null or missing as 0, and 2.9 as 2. Unlike ReadCodeMember it
    // refuses the string "0"; 1e20 is out of range, and an array member or array root also gives
    // nullopt.
    const Json::Value root = Parse(R"({"i":5,"b":true,"z":null,"s":"0","r":2.9,"big":1e20,"a":[0]})");
    EXPECT_EQ(ReadIntMember(root, "i"), 5);
    EXPECT_EQ(ReadIntMember(root, "b"), 1);
    EXPECT_EQ(ReadIntMember(root, "z"), 0);
    EXPECT_EQ(ReadIntMember(root, "missing"), 0);
    EXPECT_EQ(ReadIntMember(root, "r"), 2);
    EXPECT_EQ(ReadIntMember(root, "s"), std::nullopt);
    EXPECT_EQ(ReadIntMember(root, "big"), std::nullopt);
    EXPECT_EQ(ReadIntMember(root, "a"), std::nullopt);
    EXPECT_EQ(ReadIntMember(Parse("[]"), "i"), std::nullopt);
}
