// Y-form, N-form, content parameters and pieces, checked against a second implementation.
#include "clouddisk/CloudCodec.h"

#include "ReferenceCipher.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

using namespace clouddisk;

namespace {

// These are the reference keys, which the last test shows are also the built-in defaults.
const CloudKeys kDefaultKeys { reference::kKeyY, reference::kKeyN };

struct FormCase {
    const char* utf8;
    std::string gbk;
    std::size_t hexDigits;
};

TEST(CodecTest, FormsEncipherTheGbkBytesAndMatchTheReference)
{
    // hexDigits is twice the enciphered length, which pads to the next multiple of 8 and adds a
    // whole block at exact multiples. For example, 11 bytes become 16 (32 digits) and 0 bytes
    // become 8 (16 digits). The two-character name is converted to 4 GBK bytes first, giving 8
    // bytes and 16 digits.
    const FormCase cases[] = {
        { "13800138000", "13800138000", 32 },
        { "a", "a", 16 },
        { "1234567", "1234567", 16 },
        { "12345678", "12345678", 32 }, // a multiple of 8 grows by a whole block
        { "", "", 16 },
        { "张三", "\xD5\xC5\xC8\xFD", 16 },
        { "user@example.com", "user@example.com", 48 },
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::string n = NForm(kDefaultKeys, c.utf8);
        const std::string y = YForm(kDefaultKeys, c.utf8);
        EXPECT_EQ(n.size(), c.hexDigits);
        EXPECT_EQ(n, reference::NForm(c.gbk));
        EXPECT_EQ(y, reference::YForm(c.gbk));
        // For the same text the N-form and Y-form differ, and N-form uses only uppercase hex.
        EXPECT_NE(n, y);
        EXPECT_EQ(n.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
}

TEST(CodecTest, CompactJsonIsSortedWithoutSpacesAndEndsWithALineFeed)
{
    Json::Value content(Json::objectValue);
    content["userIdN"] = "AB12";
    content["curPage"] = 1;
    content["count"] = 1024;
    // The Int64 value must print in full, not truncated to int and not in exponent form.
    content["big"] = Json::Int64(5000000000LL);
    content["name"] = "报告 1.pdf";
    // Keys are sorted with no spaces, and the text stays UTF-8; the GBK conversion happens only in
    // ContentParam.
    EXPECT_EQ(CompactJson(content),
        "{\"big\":5000000000,\"count\":1024,\"curPage\":1,\"name\":\"报告 1.pdf\","
        "\"userIdN\":\"AB12\"}\n");
    // The service receives the GBK bytes of the text.
    EXPECT_EQ(reference::OpenY(ContentParam(kDefaultKeys, content)),
        "{\"big\":5000000000,\"count\":1024,\"curPage\":1,\"name\":\"\xB1\xA8\xB8\xE6 1.pdf\","
        "\"userIdN\":\"AB12\"}\n");
}

TEST(CodecTest, PiecesGrowToTheNextMultipleOfEightAndMatchTheReference)
{
    struct {
        std::size_t plain;
        long long cipher;
    } const cases[] = { { 10239, 10240 }, { 10240, 10248 }, { 100, 104 }, { 1, 8 }, { 0, 8 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        std::string plain(c.plain, '\0');
        // A varying byte pattern, including zero bytes, makes any key, padding or block-order
        // mismatch visible.
        for (std::size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<char>(i * 7 + 3);
        const EncodedPiece piece = EncodePiece(kDefaultKeys, plain);
        EXPECT_EQ(piece.cipherLength, c.cipher);
        EXPECT_EQ(piece.body, reference::Base64(reference::Des(reference::kKeyN, plain, true)));
        // The Base64 body must carry no line breaks.
        EXPECT_EQ(piece.body.find('\n'), std::string::npos);
        EXPECT_EQ(reference::Des(reference::kKeyN, reference::Unbase64(piece.body), false), plain);
        EXPECT_EQ(DecodePiece(kDefaultKeys, reference::Base64(reference::Des(reference::kKeyN, plain, true))),
            plain);
    }
}

TEST(CodecTest, BadPiecesAreRefused)
{
    // Twelve bytes is not a multiple of the 8-byte block.
    const std::string wrongLength = reference::Base64(std::string(12, 'x')); // not whole DES blocks
    // Each body is either not valid Base64 or decodes to a length that is not whole blocks, and
    // DecodePiece returns nullopt for all of them.
    const char* cases[] = { "abc", "!!!!", "QUJD", wrongLength.c_str() };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(DecodePiece(kDefaultKeys, body).has_value());
    }
}

TEST(CodecTest, KeysAreSettingsWithTheBuiltInDefaults)
{
    platform::testsupport::Sandbox sandbox;
    // Pointing the program directory at an empty sandbox means no config.ini is found, so the
    // defaults apply.
    platform::OverrideProgramDir(sandbox.Root());
    EXPECT_EQ(LoadCloudKeys().keyY, reference::kKeyY);
    EXPECT_EQ(LoadCloudKeys().keyN, reference::kKeyN);
    // Setting only DesKeyN changes the N-form, while the Y key keeps its default.
    sandbox.WriteFile("config.ini", "[Settings]\nDesKeyN=ABCDEFGH\n");
    const CloudKeys keys = LoadCloudKeys();
    EXPECT_EQ(keys.keyY, reference::kKeyY);
    EXPECT_EQ(NForm(keys, "13800138000"), reference::Hex(reference::Des("ABCDEFGH", "13800138000", true)));
    // Sets the directory override back to empty so later tests do not read the sandbox.
    platform::OverrideProgramDir("");
}

} // namespace
