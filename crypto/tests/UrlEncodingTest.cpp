// Form encoding: which bytes stay, both letter cases, and "%" sequences that are not escapes.
#include "crypto/UrlEncoding.h"

#include <gtest/gtest.h>

namespace crypto {
namespace {

TEST(UrlEncodingTest, EveryByteRoundTripsAndOnlyUnreservedOnesStay)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    for (bool upper : { true, false }) {
        const std::string encoded = UrlEncode(bytes, upper);
        EXPECT_EQ(UrlDecode(encoded), bytes);
        std::string kept;
        for (std::size_t i = 0; i < encoded.size(); ++i) {
            if (encoded[i] == '%')
                i += 2;
            else
                kept += encoded[i];
        }
        EXPECT_EQ(kept, "+-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~");
    }
    EXPECT_EQ(UrlEncode("_/\xff", true), "%5F%2F%FF");
    EXPECT_EQ(UrlEncode("_/\xff", false), "%5f%2f%ff");
}

TEST(UrlEncodingTest, DecodeKeepsWhatIsNotAnEscape)
{
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        { "a+b", "a b" },
        { "%41%4a%4A", "AJJ" },
        { "100%", "100%" },
        { "%4", "%4" },
        { "%zz%4", "%zz%4" },
        { "%G1", "%G1" },
        { "%%41", "%A" },
        { "%2B", "+" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlDecode(c.text), c.decoded) << c.text;
}

} // namespace
} // namespace crypto
