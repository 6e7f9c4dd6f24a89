// Request bodies and reply reading of the eleven cloud requests, with a scripted poster.
#include "clouddisk/CloudService.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudPoster.h"

#include "ReferenceCipher.h"
#include "config/ParamConfig.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace clouddisk;

namespace {

// Holds one captured request: its path, its body, and whether it was sent as multipart.
struct SentRequest {
    std::string path;
    std::string body;
    bool multipart;
};

// The poster records every request, answers each with the same reply text, and always returns 0 as
// its transport status.
class ScriptedPoster : public CloudPoster {
public:
    int Post(const std::string& path, std::string_view body, std::string& reply, bool multipart) override
    {
        sent.push_back({ path, std::string(body), multipart });
        reply = answer;
        return 0;
    }
    std::vector<SentRequest> sent;
    // The default reply carries result "1" as text, which the service reads as 1.
    std::string answer = "{\"result\":\"1\"}";
};

Json::Value ParseJson(const std::string& text)
{
    Json::Value root;
    // Parse errors are ignored, leaving a null value whose members read as empty.
    Json::Reader().parse(text, root);
    return root;
}

const std::string kMobile = "13800138000";
// The reference implementation builds the expected enciphered forms independently of the code
// under test.
const std::string kMobileN = reference::NForm(kMobile);
const std::string kMobileY = reference::YForm(kMobile);

class CloudServiceTest : public ::testing::Test {
protected:
    ParamConfig config = DefaultParamConfig();
    ScriptedPoster poster;
    CloudFileList files;
    // Members initialise in declaration order, so service is built after the config, poster and
    // file list it is given.
    CloudService service { config, poster, files };
};

TEST_F(CloudServiceTest, FormBodiesGoToTheirPaths)
{
    struct Case {
        std::function<int(CloudService&)> call;
        std::string path;
        std::string body;
    };
    const std::string email = "a@b.cn";
    // The mobile goes in N-form alone or in both Y and N forms, depending on the request. The
    // password travels unchanged. SignUp sends comTariff in Y-form, while TariffCheck sends the
    // comma list as it is. The file name is converted from UTF-8 as in the codec tests rather than
    // sent as UTF-8 bytes.
    const Case cases[] = {
        { [](CloudService& s) { return s.TariffCheck("91110000,92220000"); },
            "/corvane/yunpan/wheComTariffOpen.action", "comTariff=91110000,92220000" },
        { [](CloudService& s) { return s.LoginWithKey(kMobile); }, "/corvane/yunpan/loginWithKey.action",
            "userIdN=" + kMobileN },
        { [&](CloudService& s) { return s.SignUp(kMobile, email, "91110000"); },
            "/corvane/yunpan/preRegistYP.action",
            "userIdY=" + kMobileY + "&userIdN=" + kMobileN + "&emailY=" + reference::YForm(email)
                + "&emailN=" + reference::NForm(email) + "&comTariff=" + reference::YForm("91110000") },
        { [](CloudService& s) { return s.LoginWithPassword(kMobile, "12345678"); },
            "/corvane/yunpan/loginNoKey.action",
            "userIdN=" + kMobileN + "&passWord=12345678&userIdY=" + kMobileY },
        { [](CloudService& s) { return s.PasswordBySms(kMobile); }, "/corvane/yunpan/queryPwdByTele.action",
            "userIdY=" + kMobileY + "&userIdN=" + kMobileN },
        { [&](CloudService& s) { return s.PasswordByEmail(email); }, "/corvane/yunpan/queryPwdByEmail.action",
            "emailY=" + reference::YForm(email) + "&emailN=" + reference::NForm(email) },
        { [](CloudService& s) { return s.CheckFileName(kMobile, "报告.pdf"); },
            "/corvane/yunpan/checkFileRepeat.action",
            "userIdN=" + kMobileN + "&fileName=\xB1\xA8\xB8\xE6.pdf" },
    };
    // Clearing sent before each call means exactly one non-multipart request is checked, and each
    // call returns 1 from the default reply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        poster.sent.clear();
        EXPECT_EQ(c.call(service), 1);
        ASSERT_EQ(poster.sent.size(), 1u);
        EXPECT_EQ(poster.sent[0].path, c.path);
        EXPECT_EQ(poster.sent[0].body, c.body);
        EXPECT_FALSE(poster.sent[0].multipart);
    }
}

TEST_F(CloudServiceTest, ContentParametersCarryCompactJson)
{
    // The delete content is Y-form compact JSON after deleContent=, with its keys in sorted order
    // (fileid before userIdN) and a trailing newline.
    ASSERT_EQ(service.DeleteFile(kMobile, "17"), 1);
    ASSERT_EQ(poster.sent.size(), 1u);
    EXPECT_EQ(poster.sent[0].path, "/corvane/yunpan/deleteFile.action");
    const std::string prefix = "deleContent=";
    // rfind with position 0 only matches at the start, so this checks that the body begins with
    // the prefix.
    ASSERT_EQ(poster.sent[0].body.rfind(prefix, 0), 0u);
    EXPECT_EQ(reference::OpenY(poster.sent[0].body.substr(prefix.size())),
        "{\"fileid\":\"17\",\"userIdN\":\"" + kMobileN + "\"}\n");

    FileListBlock block;
    // A parsed reply without members makes FileList answer 0. Its request content has keys count,
    // curPage and userIdN in sorted order.
    poster.answer = "{}";
    ASSERT_EQ(service.FileList(kMobile, 1, 1024, block), 0);
    EXPECT_EQ(poster.sent[1].path, "/corvane/yunpan/getYPInfo.action");
    EXPECT_EQ(reference::OpenY(poster.sent[1].body.substr(std::string("queryContent=").size())),
        "{\"count\":1024,\"curPage\":1,\"userIdN\":\"" + kMobileN + "\"}\n");
}

TEST_F(CloudServiceTest, RefusedInputsSendNothing)
{
    FileListBlock block;
    std::int64_t length = 0;
    std::int64_t cipher = 0;
    std::string plain;
    // Each entry holds one refused input: an empty required string, a negative page or count, a
    // file size of 0 with an empty piece, a size of 2 with a three-byte piece, a negative offset,
    // or an empty mobile. Each must return -1 before anything is posted.
    const std::function<int()> calls[] = {
        [&] { return service.TariffCheck(""); },
        [&] { return service.LoginWithKey(""); },
        [&] { return service.SignUp(kMobile, "a@b.cn", ""); },
        [&] { return service.SignUp(kMobile, "", "t"); },
        [&] { return service.LoginWithPassword(kMobile, ""); },
        [&] { return service.PasswordBySms(""); },
        [&] { return service.PasswordByEmail(""); },
        [&] { return service.FileList("", 1, 10, block); },
        [&] { return service.FileList(kMobile, -1, 10, block); },
        [&] { return service.FileList(kMobile, 1, -1, block); },
        [&] { return service.DeleteFile(kMobile, ""); },
        [&] { return service.CheckFileName("", "a.txt"); },
        [&] { return service.UploadPiece(kMobile, "", 10, 0, "abc", 0, length, cipher); },
        [&] { return service.UploadPiece(kMobile, "a", 0, 0, "", 0, length, cipher); },
        [&] { return service.UploadPiece(kMobile, "a", 2, 0, "abc", 0, length, cipher); },
        [&] { return service.UploadPiece(kMobile, "a", 10, -1, "abc", 0, length, cipher); },
        [&] { return service.DownloadPiece("", "1", 0, 9, plain); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        // The index names which entry failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i](), -1);
    }
    EXPECT_TRUE(poster.sent.empty());
}

TEST_F(CloudServiceTest, ResultIsReadAsText)
{
    // The result may be text or a number: "1" and 3 keep their values, a missing or non-numeric
    // result gives 0, and an empty, non-JSON or non-object reply, or an array result, gives -1.
    const std::pair<const char*, int> cases[] = {
        { "{\"result\":\"1\"}", 1 },
        { "{\"result\":3}", 3 },
        { "{\"result\":\"-1\"}", -1 },
        { "{}", 0 },
        { "{\"result\":\"ok\"}", 0 },
        { "", -1 },
        { "<html>", -1 },
        { "[1]", -1 },
        { "{\"result\":[1]}", -1 },
    };
    for (const auto& [reply, code] : cases) {
        SCOPED_TRACE(reply);
        poster.answer = reply;
        EXPECT_EQ(service.LoginWithKey(kMobile), code);
    }
}

TEST_F(CloudServiceTest, FileListReplacesTheList)
{
    // fileid arrives as text in one entry and as a number in the other; sizes and times arrive as
    // text.
    poster.answer = R"({"canUse":"104857600","alreUse":"30720","failForms":[
        {"fileid":"5","failname":"report.pdf","failupdatetime":"1700000000","failsize":"30720"},
        {"fileid":6,"failname":"报告.zip","failupdatetime":"1700000001","failsize":"104"}]})";
    FileListBlock block;
    ASSERT_EQ(service.FileList(kMobile, 1, 1024, block), 0);
    EXPECT_EQ(block.count, 2);
    EXPECT_EQ(block.canUse, "104857600");
    EXPECT_EQ(block.alreUse, "30720");
    // The reply fills the shared file list, and CanUse mirrors canUse.
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.CanUse(), "104857600");
    const std::optional<CYPFile> second = files.FindById("6");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->fileName, "报告.zip");
    EXPECT_EQ(second->size, 104);
    // A listed file starts with flag 0.
    EXPECT_EQ(second->flag, 0);
    EXPECT_EQ(files.FindByName("report.pdf")->modifyTime, "1700000000");
    // Lookups are exact: "05" does not match id "5", and names are case sensitive.
    EXPECT_FALSE(files.FindById("05").has_value());
    EXPECT_FALSE(files.FindByName("REPORT.PDF").has_value());

    // A reply without failForms gives count 0 and empties the list.
    poster.answer = R"({"canUse":"0","alreUse":"0"})";
    ASSERT_EQ(service.FileList(kMobile, 1, 1024, block), 0);
    EXPECT_EQ(block.count, 0);
    EXPECT_EQ(block.canUse, "0");
    EXPECT_EQ(files.Count(), 0);

    service.FileList(kMobile, 1, 1024, block);
    poster.answer = "not json";
    // A non-JSON reply still answers 0 and the list stays at 0 files; only an empty reply answers
    // -1.
    EXPECT_EQ(service.FileList(kMobile, 1, 1024, block), 0);
    EXPECT_EQ(files.Count(), 0);
    poster.answer = "";
    EXPECT_EQ(service.FileList(kMobile, 1, 1024, block), -1);
}

TEST_F(CloudServiceTest, UploadPieceSendsTheEncodedJson)
{
    struct {
        std::size_t plain;
        int status;
        std::int64_t pageLength;
    } const cases[] = { { 10239, 0, 10240 }, { 100, 1, 104 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        poster.sent.clear();
        // The reply's result 3 and length 20480 come back through the return value and the length
        // output, independent of the piece sent.
        poster.answer = "{\"result\":\"3\",\"length\":\"20480\"}";
        const std::string piece(c.plain, 'q');
        std::int64_t length = 0;
        std::int64_t cipher = 0;
        EXPECT_EQ(service.UploadPiece(
                      kMobile, "报告 (2).pdf", 5'000'000'000LL, 10240, piece, c.status, length, cipher),
            3);
        EXPECT_EQ(length, 20480);
        EXPECT_EQ(cipher, c.pageLength);
        ASSERT_EQ(poster.sent.size(), 1u);
        EXPECT_EQ(poster.sent[0].path, "/corvane/yunpan/upLoadFile.action");
        EXPECT_TRUE(poster.sent[0].multipart);
        // The multipart body is the Y-form of URL-encoded JSON. OpenY removes the outer layer, the
        // character check confirms only URL-safe characters remain, and UrlDecode yields JSON
        // ending in a newline.
        const std::string encoded = reference::OpenY(poster.sent[0].body);
        EXPECT_EQ(
            encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.~%+"),
            std::string::npos);
        const std::string json = reference::UrlDecode(encoded);
        ASSERT_EQ(json.back(), '\n');
        const Json::Value root = ParseJson(json);
        EXPECT_EQ(root["userPhone"].asString(), kMobileN);
        EXPECT_EQ(root["fileName"].asString(), "报告 (2).pdf");
        EXPECT_EQ(root["fileSize"].asInt64(), 5'000'000'000LL);
        EXPECT_EQ(root["beginLength"].asInt64(), 10240);
        EXPECT_EQ(root["pageLength"].asInt64(), c.pageLength);
        EXPECT_EQ(root["fileStatus"].asInt(), c.status);
        // pageBody is Base64 of the piece enciphered with the N key, and deciphering it restores
        // the plain bytes.
        EXPECT_EQ(
            reference::Des(reference::kKeyN, reference::Unbase64(root["pageBody"].asString()), false), piece);
    }
}

// Builds a reply in the service's layout: beginLength, an optional pageLength equal to the
// enciphered size, and a Base64 pageBody, with the whole JSON URL-encoded.
std::string DownloadReply(std::int64_t begin, const std::string& plain, bool withPageLength = true)
{
    const std::string cipher = reference::Des(reference::kKeyN, plain, true);
    std::string json = "{\"beginLength\":\"" + std::to_string(begin) + "\",";
    if (withPageLength)
        json += "\"pageLength\":\"" + std::to_string(cipher.size()) + "\",";
    json += "\"pageBody\":\"" + reference::Base64(cipher) + "\"}";
    return reference::UrlEncode(json);
}

TEST_F(CloudServiceTest, DownloadPieceChecksTheReplyAndDecodes)
{
    std::string plain;
    const std::string piece(10239, 'z');
    poster.answer = DownloadReply(20480, piece);
    // The range 20480..30719 spans 10240 enciphered bytes, one full piece, and yields the 10239
    // plain bytes.
    ASSERT_EQ(service.DownloadPiece(kMobile, "42", 20480, 30719, plain), 1);
    EXPECT_EQ(plain, piece);
    const std::string prefix = "downContent=";
    ASSERT_EQ(poster.sent.size(), 1u);
    EXPECT_EQ(poster.sent[0].path, "/corvane/yunpan/downLoadFilel.action");
    // The request content keys are sorted: beginLength, endLength, fileid, userIdN.
    EXPECT_EQ(reference::OpenY(poster.sent[0].body.substr(prefix.size())),
        "{\"beginLength\":20480,\"endLength\":30719,\"fileid\":\"42\",\"userIdN\":\"" + kMobileN + "\"}\n");

    // The last slice of a file is shorter.
    poster.answer = DownloadReply(30720, std::string(100, 'y'));
    // The range 30720..30823 is 104 enciphered bytes, the 100-byte last piece.
    ASSERT_EQ(service.DownloadPiece(kMobile, "42", 30720, 30823, plain), 1);
    EXPECT_EQ(plain, std::string(100, 'y'));

    // The begin offset must equal the one asked for, and pageLength must be present. The body must
    // be whole DES blocks, and the enciphered length must match the requested range of 10240
    // bytes, so both 20480 and 104 are refused.
    const std::pair<std::string, const char*> failures[] = {
        { DownloadReply(10240, piece), "wrong beginLength" },
        { DownloadReply(20480, piece, false), "no pageLength" },
        { reference::UrlEncode("{\"beginLength\":\"20480\",\"pageLength\":\"8\",\"pageBody\":\"AAAA\"}"),
            "body not whole blocks" },
        { DownloadReply(20480, std::string(20478, 'z')), "two pieces for one" },
        { DownloadReply(20480, std::string(100, 'z')), "a short piece" },
        { "{\"result\":\"1\"}", "no members" },
        { "", "no reply" },
    };
    for (const auto& [reply, what] : failures) {
        SCOPED_TRACE(what);
        poster.answer = reply;
        // A marker value proves that a refused reply leaves the output string untouched.
        plain = "untouched";
        EXPECT_EQ(service.DownloadPiece(kMobile, "42", 20480, 30719, plain), -1);
        EXPECT_EQ(plain, "untouched");
    }
}

} // namespace
