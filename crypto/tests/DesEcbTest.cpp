// DES-ECB: known answers, PKCS#5 growth, the key text's first 8 bytes, refused ciphers, first use on threads.
#include "crypto/DesEcb.h"
#include "crypto/Hex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace crypto {
namespace {

std::string Bytes(std::string_view hex)
{
    // value() throws on bad hex, so a mistyped vector fails the test loudly instead of running on
    // with empty bytes.
    return HexDecode(hex).value();
}

TEST(DesEcbTest, KnownAnswers)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    // The first blocks are the classic DES vectors; the last block is the cipher of the padding.
    const Case cases[] = {
        { "133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405FDF2E174492922F8" },
        { "0E329232EA6D0D73", "8787878787878787", "0000000000000000A913F4CB0BD30F97" },
        { "133457799BBCDFF1", "", "FDF2E174492922F8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipher);
        EXPECT_EQ(HexEncode(DesEcbEncrypt(Bytes(c.key), Bytes(c.plain))), c.cipher);
        EXPECT_EQ(DesEcbDecrypt(Bytes(c.key), Bytes(c.cipher)), Bytes(c.plain));
    }
}

TEST(DesEcbTest, PaddingGrowsToTheNextWholeBlockAndRoundTrips)
{
    const struct {
        std::size_t plain;
        std::size_t cipher;
    } cases[] = { { 0, 8 }, { 1, 8 }, { 7, 8 }, { 8, 16 }, { 9, 16 }, { 10239, 10240 }, { 10240, 10248 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        std::string plain(c.plain, '\0');
        for (std::size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<char>(i * 7 + 3);
        // The eight-character text is the key itself, with no hex decoding.
        const std::string cipher = DesEcbEncrypt("KEYTEXT8", plain);
        EXPECT_EQ(cipher.size(), c.cipher);
        EXPECT_EQ(DesEcbDecrypt("KEYTEXT8", cipher), plain);
    }
}

TEST(DesEcbTest, OnlyTheFirstEightKeyBytesCountAndShortKeysArePaddedWithZeros)
{
    const std::string plain = "13800138000";
    // Bytes past the eighth are ignored, so the ten-character key gives the same cipher as its
    // first eight.
    EXPECT_EQ(DesEcbEncrypt("ABCDEFGHIJ", plain), DesEcbEncrypt("ABCDEFGH", plain));
    // A key shorter than eight bytes is filled with zero bytes up to eight.
    EXPECT_EQ(DesEcbEncrypt("ABC", plain), DesEcbEncrypt(std::string("ABC\0\0\0\0\0", 8), plain));
    // A one-letter change in a short key must still change the cipher, so the zero filling does
    // not hide the key.
    EXPECT_NE(DesEcbEncrypt("ABC", plain), DesEcbEncrypt("ABD", plain));
}

TEST(DesEcbTest, CiphersThatDoNotDecryptAreRefused)
{
    const std::string cipher = DesEcbEncrypt("KEYTEXT8", "a voucher list");
    std::string tampered = cipher;
    // Flipping bits in the last byte alters the last block, which holds the padding once
    // decrypted.
    tampered.back() = static_cast<char>(tampered.back() ^ 0x55);
    const struct {
        const char* name;
        std::string key;
        std::string cipher;
    } cases[] = {
        { "empty", "KEYTEXT8", "" },
        { "not whole blocks", "KEYTEXT8", cipher.substr(0, cipher.size() - 1) },
        { "a block and a piece", "KEYTEXT8", cipher + "x" },
        { "wrong key", "OTHERKEY", cipher },
        { "last block changed", "KEYTEXT8", tampered },
    };
    // Each case is expected to give none rather than garbled plaintext.
    for (const auto& c : cases)
        EXPECT_FALSE(DesEcbDecrypt(c.key, c.cipher).has_value()) << c.name;
}

// Each test runs in a process of its own, so this is the first use of the cipher.
TEST(DesEcbTest, FirstUseFromManyThreadsAtOnce)
{
    // One result slot per thread; each thread writes only its own element, so no lock is needed,
    // and join comes before any read.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (std::string& result : results)
        threads.emplace_back([&result] {
            result = HexEncode(DesEcbEncrypt(Bytes("133457799BBCDFF1"), Bytes("0123456789ABCDEF")));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& result : results)
        EXPECT_EQ(result, "85E813540F0AB405FDF2E174492922F8");
}

} // namespace
} // namespace crypto
