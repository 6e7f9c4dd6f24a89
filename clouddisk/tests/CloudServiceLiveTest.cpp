// The eleven requests against the caservice stand-in.
#include "LiveFixture.h"

using namespace clouddisk;

namespace {

// The fixture supplies cloud (the request client), files (the file list), server (admin endpoints
// and fault injection) and config, all against a running service.
class CloudServiceLiveTest : public LiveFixture {
protected:
    // A file of one full piece and a last one.
    const std::string first = std::string(10239, 'a');
    const std::string last = std::string(100, 'b');

    // The file `name` made of `first` and `last`, as the list shows it and as its pieces read back.
    std::optional<CYPFile> ExpectStored(const std::string& name)
    {
        // The file must already be in the list, so callers run List() before calling this.
        std::optional<CYPFile> file = files.FindByName(name);
        EXPECT_TRUE(file.has_value());
        if (!file)
            return file;
        EXPECT_EQ(file->size, 10344);
        std::string plain;
        // Slices are asked for by inclusive enciphered offsets. Range 0..10239 is the first piece
        // and 10240..10343 the last, and each reads back its plain text.
        EXPECT_EQ(cloud.DownloadPiece(kDemoMobile, file->fileId, 0, 10239, plain), 1);
        EXPECT_EQ(plain, first);
        EXPECT_EQ(cloud.DownloadPiece(kDemoMobile, file->fileId, 10240, 10343, plain), 1);
        EXPECT_EQ(plain, last);
        return file;
    }
};

TEST_F(CloudServiceLiveTest, AccountsSignUpLogInAndRecover)
{
    // A list holding a known tax number answers 1, while the unknown number alone answers 0.
    EXPECT_EQ(cloud.TariffCheck("91000000X,91370100MA3C5E0001"), 1);
    EXPECT_EQ(cloud.TariffCheck("91000000X"), 0);

    const std::string mobile = "13912345678";
    const std::string email = "new.user@velmora.test";
    // Before sign-up the mobile has no account, so key login answers 0.
    EXPECT_EQ(cloud.LoginWithKey(mobile), 0);
    EXPECT_EQ(cloud.SignUp(mobile, email, "91370100MA3C5E0001"), 1);
    // Reusing the email under another mobile answers 3, and the same mobile with another email
    // answers 0.
    EXPECT_EQ(cloud.SignUp("13912345679", email, "91370100MA3C5E0001"), 3);
    EXPECT_EQ(cloud.SignUp(mobile, "other@velmora.test", "91370100MA3C5E0001"), 0);
    // The admin endpoint exposes the generated password, which must be exactly eight digits.
    const Json::Value account = server.AdminGetJson("/admin/cloud/account", { { "mobile", mobile } });
    const std::string password = account["password"].asString();
    ASSERT_EQ(password.size(), 8u);
    EXPECT_EQ(password.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(account["email"].asString(), email);

    EXPECT_EQ(cloud.LoginWithKey(mobile), 1);
    // Picks a password that is certain to differ from the real one.
    EXPECT_EQ(cloud.LoginWithPassword(mobile, password == "00000000" ? "11111111" : "00000000"), 0);
    EXPECT_EQ(cloud.LoginWithPassword(mobile, password), 1);
    EXPECT_EQ(cloud.PasswordBySms(mobile), 1);
    // Recovery for an unknown mobile or an unknown email answers 3.
    EXPECT_EQ(cloud.PasswordBySms("13700000000"), 3);
    EXPECT_EQ(cloud.PasswordByEmail(email), 1);
    EXPECT_EQ(cloud.PasswordByEmail("nobody@velmora.test"), 3);
    EXPECT_EQ(server.AdminGetJson("/admin/cloud/account", { { "email", email } })["sent"].asInt(), 3);
}

TEST_F(CloudServiceLiveTest, PiecesOffsetsListDownloadAndDelete)
{
    const std::string name = "报告 1.pdf";
    std::int64_t length = 0;
    std::int64_t cipher = 0;
    EXPECT_EQ(cloud.CheckFileName(kDemoMobile, name), 0);
    // The file size argument 10339 is the plain total (10239 + 100). The cipher output, 10240, is
    // the enciphered piece length and becomes the offset of the next piece.
    ASSERT_EQ(cloud.UploadPiece(kDemoMobile, name, 10339, 0, first, 0, length, cipher), 1);
    EXPECT_EQ(cipher, 10240);
    // A piece at the wrong offset is answered with the service's length.
    EXPECT_EQ(cloud.UploadPiece(kDemoMobile, name, 10339, 0, first, 0, length, cipher), 3);
    // The refusal reports in length how much the service already holds, 10240, telling the client
    // where to continue.
    EXPECT_EQ(length, 10240);
    // The last piece goes at offset 10240 with status 1, and its enciphered length is 104.
    ASSERT_EQ(cloud.UploadPiece(kDemoMobile, name, 10339, 10240, last, 1, length, cipher), 1);
    EXPECT_EQ(cipher, 104);
    EXPECT_EQ(cloud.CheckFileName(kDemoMobile, name), 1);

    const FileListBlock block = List();
    ASSERT_EQ(block.count, 1);
    // Used and available space come back as text in enciphered bytes.
    EXPECT_EQ(block.alreUse, "10344");
    EXPECT_EQ(block.canUse, "1073741824");
    const std::optional<CYPFile> file = ExpectStored(name);
    ASSERT_TRUE(file.has_value());

    std::string plain;
    // A mobile that does not own the file gets -1.
    EXPECT_EQ(cloud.DownloadPiece("13912345678", file->fileId, 0, 10239, plain), -1); // not the owner

    // The wrongbegin fault makes the next download reply carry a wrong begin offset, which reads
    // as -1; the retry succeeds. The noforms fault makes the next list lack its files, so count is
    // 0 and the file list empties until the following list restores it.
    EXPECT_EQ(server.AdminPost("/admin/cloud/faults", { { "wrongbegin", "1" }, { "noforms", "1" } }), 200);
    EXPECT_EQ(cloud.DownloadPiece(kDemoMobile, file->fileId, 0, 10239, plain), -1);
    EXPECT_EQ(cloud.DownloadPiece(kDemoMobile, file->fileId, 0, 10239, plain), 1);
    EXPECT_EQ(List().count, 0);
    EXPECT_EQ(files.Count(), 0);
    EXPECT_EQ(List().count, 1);

    EXPECT_EQ(server.AdminPost("/admin/cloud/space", { { "mobile", kDemoMobile }, { "canUse", "0" } }), 200);
    EXPECT_EQ(List().canUse, "0");

    // The first delete answers 1, and deleting the same id again answers 0.
    EXPECT_EQ(cloud.DeleteFile(kDemoMobile, file->fileId), 1);
    EXPECT_EQ(cloud.DeleteFile(kDemoMobile, file->fileId), 0);
    EXPECT_EQ(List().count, 0);
}

TEST_F(CloudServiceLiveTest, AnUploadThatFailsHalfWayIsStoredWholeByTheRetry)
{
    const std::string name = "retry.bin";
    std::int64_t length = 0;
    std::int64_t cipher = 0;
    // The piece's row is written, then recording the file's new length fails once.
    ASSERT_EQ(server.AdminPost("/admin/cloud/faults", { { "failpiece", "1" } }), 200);
    // The failed attempt answers 0. Resending the same first piece at offset 0 is accepted, and
    // ExpectStored then reads back exactly first and last, so the row left by the failed attempt
    // does not duplicate content.
    EXPECT_EQ(cloud.UploadPiece(kDemoMobile, name, 10339, 0, first, 0, length, cipher), 0);
    ASSERT_EQ(cloud.UploadPiece(kDemoMobile, name, 10339, 0, first, 0, length, cipher), 1);
    ASSERT_EQ(cloud.UploadPiece(kDemoMobile, name, 10339, 10240, last, 1, length, cipher), 1);
    // Refreshes files so that ExpectStored can find the name.
    List();
    ExpectStored(name);
}

TEST_F(CloudServiceLiveTest, FailuresOfTheServiceReadAsMinusOne)
{
    // A single 500 answer reads as -1, and the very next call succeeds.
    server.SetFault(config.yCellService, { { "status", "500" }, { "times", "1" } });
    EXPECT_EQ(cloud.LoginWithKey(kDemoMobile), -1);
    EXPECT_EQ(cloud.LoginWithKey(kDemoMobile), 1);
    server.SetFault(config.yCellService, { { "notjson", "1" }, { "times", "1" } });
    EXPECT_EQ(cloud.LoginWithKey(kDemoMobile), -1);
    // A non-JSON list reply answers 0 rather than -1, unlike login.
    server.SetFault(config.yFileList, { { "notjson", "1" }, { "times", "1" } });
    FileListBlock block;
    EXPECT_EQ(cloud.FileList(kDemoMobile, 1, 1024, block), 0);
    // With the server stopped, both login and list read -1.
    server.Stop();
    EXPECT_EQ(cloud.LoginWithKey(kDemoMobile), -1);
    EXPECT_EQ(cloud.FileList(kDemoMobile, 1, 1024, block), -1);
}

} // namespace
