// Upload bodies as the client makes them, opened by the stand-in, and its download replies read by the
// client.
#include "sim/caservice/CloudPieces.h"

#include "clouddisk/CloudCodec.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/tests/ReplyPoster.h"
#include "config/ParamConfig.h"
#include "crypto/Base64.h"
#include "crypto/UrlEncoding.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks that upload bodies built the way the client builds them are opened by
// caservice::OpenUploadPiece, that damaged bodies or bodies under the wrong key are refused, and
// that text from caservice::DownloadReplyText is read back by the client's DownloadPiece. The
// fixture loads the cloud keys and builds a CloudService whose HTTP replies come from a
// ReplyPoster that each test sets. An upload body is made in layers: compact JSON, URL-encoded,
// then wrapped with YForm. Inside it, the enciphered page travels as Base64 and the phone number
// goes through NForm.
const std::string kMobile = "13800138000";

class CloudPiecesTest : public ::testing::Test {
protected:
    // The enciphered piece of `plain`, as the client sends it and the service stores it.
    std::string Cipher(std::string_view plain) const
    {
        // EncodePiece gives Base64, which is decoded here so that expectations compare the raw
        // enciphered bytes that OpenUploadPiece returns in cipher.
        return *crypto::Base64Decode(clouddisk::EncodePiece(keys, plain).body);
    }
    // The content of an upload body, member by member as the client writes it.
    Json::Value Content(std::string_view plain) const
    {
        const clouddisk::EncodedPiece piece = clouddisk::EncodePiece(keys, plain);
        Json::Value content(Json::objectValue);
        content["userPhone"] = clouddisk::NForm(keys, kMobile);
        content["fileName"] = "report.pdf";
        content["fileSize"] = Json::Int64(50000);
        // beginLength is the piece's offset in the file, and pageLength must equal the cipher
        // length, as the cases below check from both sides.
        content["beginLength"] = Json::Int64(20480);
        content["pageLength"] = Json::Int64(piece.cipherLength);
        content["pageBody"] = piece.body;
        // Bodies built here are expected to open with last set to false.
        content["fileStatus"] = 0;
        return content;
    }
    std::string Body(const Json::Value& content) const
    {
        // OpenUploadPiece has to undo both layers before it can read the JSON members.
        return clouddisk::YForm(keys, crypto::UrlEncode(clouddisk::CompactJson(content), true));
    }
    static void ExpectOpened(
        const std::optional<caservice::UploadedPiece>& piece, const caservice::UploadedPiece& expected)
    {
        // A failed ASSERT returns only from this helper, so a missing piece records one failure
        // instead of reaching the dereferences below.
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->mobile, expected.mobile);
        EXPECT_EQ(piece->name, expected.name);
        EXPECT_EQ(piece->begin, expected.begin);
        EXPECT_EQ(piece->last, expected.last);
        EXPECT_EQ(piece->cipher, expected.cipher);
    }

    clouddisk::CloudKeys keys = clouddisk::LoadCloudKeys();
    ParamConfig config;
    clouddisk::testfiles::ReplyPoster poster;
    clouddisk::CloudFileList files;
    clouddisk::CloudService client { config, poster, files };
};

TEST_F(CloudPiecesTest, TheClientsUploadBodyOpens)
{
    const std::string plain(10239, 'x');
    // The non-ASCII file name checks that the name comes back unchanged through all layers. The
    // final argument 1 makes the piece the last one, so last is expected true and the offset 40960
    // is kept.
    const clouddisk::UploadRequest request
        = client.PrepareUploadPiece(kMobile, "季度报表.pdf", 50000, 40960, plain, 1);
    ASSERT_FALSE(request.refused);
    ExpectOpened(
        caservice::OpenUploadPiece(request.body), { kMobile, "季度报表.pdf", 40960, true, Cipher(plain) });
}

TEST_F(CloudPiecesTest, UploadBodiesOpenOnlyWhole)
{
    const std::string plain = "sixteen bytes...and some more";
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> alter;
        bool opens;
    };
    // Each case alters one member of a good body. Only the untouched body and one whose
    // beginLength is given as text open, so numeric members may arrive as strings.
    const Case cases[] = {
        { "as the client makes it", [](Json::Value&) {}, true },
        { "numbers as text", [](Json::Value& c) { c["beginLength"] = "20480"; }, true },
        { "pageLength short of the piece",
            [](Json::Value& c) { c["pageLength"] = Json::Int64(c["pageLength"].asInt64() - 8); }, false },
        { "pageLength beyond the piece",
            [](Json::Value& c) { c["pageLength"] = Json::Int64(c["pageLength"].asInt64() + 8); }, false },
        { "not whole blocks",
            [](Json::Value& c) {
                // Twelve bytes are not a whole number of cipher blocks, so the piece is refused
                // even though pageLength matches.
                c["pageBody"] = crypto::Base64Encode("twelve bytes");
                c["pageLength"] = 12;
            },
            false },
        { "an empty piece",
            [](Json::Value& c) {
                // An empty page with length 0 is refused as well, so an upload must carry cipher
                // bytes.
                c["pageBody"] = "";
                c["pageLength"] = 0;
            },
            false },
        { "no userPhone", [](Json::Value& c) { c.removeMember("userPhone"); }, false },
        { "a userPhone that does not open", [](Json::Value& c) { c["userPhone"] = "0123ABCD"; }, false },
        { "no fileName", [](Json::Value& c) { c.removeMember("fileName"); }, false },
        { "an empty fileName", [](Json::Value& c) { c["fileName"] = ""; }, false },
        { "a pageBody that is a number", [](Json::Value& c) { c["pageBody"] = 32; }, false },
        { "a pageBody that is no Base64", [](Json::Value& c) { c["pageBody"] = "!!not base64!!"; }, false },
        { "no pageBody", [](Json::Value& c) { c.removeMember("pageBody"); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh body, so one alteration never carries over into the next.
        Json::Value content = Content(plain);
        c.alter(content);
        const std::optional<caservice::UploadedPiece> piece = caservice::OpenUploadPiece(Body(content));
        if (c.opens)
            ExpectOpened(piece, { kMobile, "report.pdf", 20480, false, Cipher(plain) });
        else
            EXPECT_FALSE(piece);
    }
}

TEST_F(CloudPiecesTest, BodiesThatAreNoUploadFormAreRefused)
{
    const std::string json = clouddisk::CompactJson(Content("abc"));
    // Each body fails at a different layer: non-hexadecimal text, a digit count that is odd, the
    // wrong key (NForm instead of YForm), or JSON that is not an object.
    const std::pair<const char*, std::string> cases[] = {
        { "empty", "" },
        { "not hexadecimal", "XYZ" },
        { "an odd number of digits", Body(Content("abc")).substr(1) },
        { "enciphered with key N", clouddisk::NForm(keys, crypto::UrlEncode(json, true)) },
        { "JSON that is no object", Body(Json::Value(Json::arrayValue)) },
    };
    for (const auto& [name, body] : cases)
        EXPECT_FALSE(caservice::OpenUploadPiece(body)) << name;
}

TEST_F(CloudPiecesTest, TheClientReadsTheDownloadReply)
{
    struct Case {
        std::size_t plainLength;
        std::int64_t begin;
    };
    // The offsets are multiples of 10240. The 1-byte and 8-byte plain texts check that a short
    // piece still decodes to exactly its own length.
    const Case cases[] = { { 10239, 0 }, { 10239, 30720 }, { 1, 40960 }, { 8, 51200 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        std::string plain(c.plainLength, '\0');
        // The bytes depend on both position and length, so the cases differ from each other and a
        // shifted or truncated result would not match.
        for (std::size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<char>(i * 7 + c.plainLength);
        const std::string slice = Cipher(plain);
        poster.SetReply(caservice::DownloadReplyText(c.begin, slice));
        std::string read;
        // The requested range ends at the last cipher byte, and 1 is the return value expected for
        // a piece that was read.
        ASSERT_EQ(client.DownloadPiece(
                      kMobile, "42", c.begin, c.begin + static_cast<std::int64_t>(slice.size()) - 1, read),
            1);
        EXPECT_EQ(read, plain);
        // A reply for another offset is no reply to this request.
        poster.SetReply(caservice::DownloadReplyText(c.begin + 10240, slice));
        // DownloadPiece returns -1 here because the reply's offset, 10240 past the request, does
        // not match.
        EXPECT_EQ(client.DownloadPiece(
                      kMobile, "42", c.begin, c.begin + static_cast<std::int64_t>(slice.size()) - 1, read),
            -1);
    }
}

} // namespace
