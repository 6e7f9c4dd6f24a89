// MD5: the reference vectors, whole or in pieces.
#include "crypto/Md5.h"
#include "crypto/Hex.h"

#include <gtest/gtest.h>

namespace crypto {
namespace {

TEST(Md5Test, ReferenceVectorsWholeAndInPieces)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "abc", "900150983CD24FB0D6963F7D28E17F72" },
        { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57EDF4A22BE3C955AC49DA2E2107B67A" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // value_or("none") turns a missing digest into a wrong hex text and a failed expectation
        // instead of a thrown exception.
        EXPECT_EQ(HexEncode(Md5Of(c.text).value_or("none")), c.digest);
        Md5 pieces;
        // Pieces of 7 bytes make the 80-character text cross the 64-byte block boundary in the
        // middle of an Update.
        for (std::size_t at = 0; at < c.text.size(); at += 7)
            pieces.Update(std::string_view(c.text).substr(at, 7));
        EXPECT_EQ(HexEncode(pieces.Final().value_or("none")), c.digest);
    }
}

TEST(Md5Test, FinalGivesTheDigestOnce)
{
    Md5 md5;
    md5.Update("abc");
    EXPECT_TRUE(md5.Final().has_value());
    // After Final the object is spent: a later Update is allowed, but a second Final gives none.
    md5.Update("more");
    EXPECT_FALSE(md5.Final().has_value());
}

} // namespace
} // namespace crypto
