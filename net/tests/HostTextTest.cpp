// The code page steps of the service client.
#include "net/HostText.h"

#include <gtest/gtest.h>

using namespace net;

TEST(HostTextTest, KeepsValidTextAndMarksInvalidBytes)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        { "plain ascii", "plain ascii" },
        { "中文与English混合", "中文与English混合" },
        { "emoji 😀", "emoji 😀" },
        { "a\0b"s, "a\0b"s },
        { "\xff\xfe"
          "ab",
            "??ab" },
        { "cut \xe4\xb8", "cut ??" },
        { "surrogate \xed\xa0\x80.", "surrogate ???." },
        { "", "" },
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Utf8ToHost(in), out) << in;
        EXPECT_EQ(HostToUtf8(in), out) << in;
    }
}
