// The remembered login record and the failed-login counters.
#include "envcheck/SysInfo.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// The program folder is pointed into the sandbox so that config.ini is written there, and the
// override is cleared afterwards.
class SavedLoginTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("bin")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    platform::testsupport::Sandbox sandbox;
    CSysInfo info;
};

// An 11-digit account and an 8-digit password make a 20-byte record, so one byte more than the two
// texts. The record is kept at mode 0600, and no four-digit run of either text appears in it.
// LoadLogin returns 1 on success.
TEST_F(SavedLoginTest, RoundTripInAPrivateFileThatHoldsNoClearText)
{
    ASSERT_EQ(info.SaveLogin("13912345678", "12345678"), 0);
    const std::string path = info.SavedLoginPath();
    EXPECT_EQ(path, sandbox.Path("home/.local/share/velmora/CAHelper.dll"));
    EXPECT_EQ(
        fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string raw = platform::ReadWholeFile(path).value();
    EXPECT_EQ(raw.size(), 20u);
    EXPECT_EQ(raw.find("1391"), std::string::npos);
    EXPECT_EQ(raw.find("1234"), std::string::npos);

    std::string account, password;
    ASSERT_EQ(info.LoadLogin(account, password), 1);
    EXPECT_EQ(account, "13912345678");
    EXPECT_EQ(password, "12345678");
}

// A missing file loads as 0 and leaves the outputs alone. Saving with an empty account or password
// returns -1 and writes nothing.
TEST_F(SavedLoginTest, RecordsOfTheWrongShapeAreRefused)
{
    std::string account = "keep", password = "keep";
    EXPECT_EQ(info.LoadLogin(account, password), 0) << "no file";
    EXPECT_EQ(info.SaveLogin("", "12345678"), -1);
    EXPECT_EQ(info.SaveLogin("13912345678", ""), -1);

    struct Case {
        const char* account;
        const char* password;
    };
    // Each of these shapes is written, but at load time each one is refused, while the 11 and 8
    // record above loads.
    const Case wrong[]
        = { { "13912345678", "123456789" }, { "1391234567", "12345678" }, { "139123456789", "1234567" } };
    for (const Case& c : wrong) {
        ASSERT_EQ(info.SaveLogin(c.account, c.password), 0);
        EXPECT_EQ(info.LoadLogin(account, password), 0) << c.account << "/" << c.password;
    }
    // Refused loads never touch the outputs.
    EXPECT_EQ(account, "keep");

    // A record of the wrong length, here 129 bytes, is refused too.
    platform::ReplaceFileAtomically(info.SavedLoginPath(), std::string(129, 'x'));
    EXPECT_EQ(info.LoadLogin(account, password), 0);
}

TEST_F(SavedLoginTest, APasswordLongerThanTheAccountAndItsMarkerIsRefused)
{
    struct Case {
        const char* account;
        const char* password;
        int result;
    };
    // The password may be at most one character longer than the account: for an account of 1
    // character, 2 passes and 3 fails; for 11, 12 passes and 13 fails. A refused save leaves no
    // file.
    const Case cases[] = {
        { "1", "12", 0 }, // as long as the account and its marker
        { "1", "123", -1 },
        { "1", "12345678", -1 },
        { "13912345678", "123456789012", 0 },
        { "13912345678", "1234567890123", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password);
        platform::RemoveFile(info.SavedLoginPath());
        EXPECT_EQ(info.SaveLogin(c.account, c.password), c.result);
        EXPECT_EQ(fs::exists(info.SavedLoginPath()), c.result == 0);
    }
}

TEST_F(SavedLoginTest, OnlyAPrivateRecordOfThisUserIsRead)
{
    std::string account, password;
    // A record left in the shared temporary folder is not the one read.
    ASSERT_EQ(info.SaveLogin("13912345678", "12345678"), 0);
    const std::string path = info.SavedLoginPath();
    // A copy of the record goes to the sandbox's tmp folder and the private one is removed, so a
    // load can only find the copy.
    fs::copy_file(path, sandbox.Path("tmp/CAHelper.dll"));
    platform::RemoveFile(path);
    EXPECT_EQ(info.LoadLogin(account, password), 0);

    struct Case {
        const char* name;
        fs::perms mode;
        bool read;
    };
    // The load checks the file mode, and of these cases only 0600 is read; any group or other bit
    // makes the load return 0.
    const Case cases[] = {
        { "0600", fs::perms(0600), true },
        { "readable by the group", fs::perms(0640), false },
        { "readable by others", fs::perms(0604), false },
        { "writable by others", fs::perms(0602), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(info.SaveLogin("13912345678", "12345678"), 0);
        fs::permissions(path, c.mode);
        EXPECT_EQ(info.LoadLogin(account, password), c.read ? 1 : 0);
    }
    platform::RemoveFile(path);
    ASSERT_EQ(info.SaveLogin("13912345678", "12345678"), 0);
    const std::string planted = sandbox.Path("planted");
    // The record is moved and a symbolic link takes its place; a link is refused even though it
    // points at a valid record.
    fs::rename(path, planted);
    fs::create_symlink(planted, path);
    EXPECT_EQ(info.LoadLogin(account, password), 0) << "a link";
    // Only root can hand the file to another uid; the load then refuses a record owned by someone
    // else.
    if (::geteuid() == 0) {
        platform::RemoveFile(path);
        ASSERT_EQ(info.SaveLogin("13912345678", "12345678"), 0);
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        EXPECT_EQ(info.LoadLogin(account, password), 0) << "another user's record";
    }
}

TEST_F(SavedLoginTest, ScrambleConstantsAreSettings)
{
    ASSERT_EQ(info.SaveLogin("13912345678", "abcdefgh"), 0);
    const std::string before = platform::ReadWholeFile(info.SavedLoginPath()).value();
    // A LoginMask value in config.ini changes the scrambling: the record written before no longer
    // loads, and a new save gives different bytes that load again.
    sandbox.WriteFile("bin/config.ini", "[Settings]\nLoginMask=0x33\n");
    std::string account, password;
    EXPECT_EQ(info.LoadLogin(account, password), 0);
    ASSERT_EQ(info.SaveLogin("13912345678", "abcdefgh"), 0);
    EXPECT_NE(platform::ReadWholeFile(info.SavedLoginPath()).value(), before);
    ASSERT_EQ(info.LoadLogin(account, password), 1);
    EXPECT_EQ(password, "abcdefgh");
}

// Counters are read from config.ini. A missing count reads as 0, and a missing time returns -1 and
// leaves its argument unchanged. Writes create an [Error] section holding Count and Time.
TEST_F(SavedLoginTest, ErrorCountersLiveInConfigIni)
{
    std::string time = "unchanged";
    EXPECT_EQ(info.GetLoginErrorCount(), 0);
    EXPECT_EQ(info.GetLoginErrorTime(time), -1);
    EXPECT_EQ(time, "unchanged");
    info.SetLoginErrorCount(3);
    info.SetLoginErrorTime("2026-12-13 10:00:00");
    EXPECT_EQ(info.GetLoginErrorCount(), 3);
    EXPECT_EQ(info.GetLoginErrorTime(time), 0);
    EXPECT_EQ(time, "2026-12-13 10:00:00");
    EXPECT_EQ(platform::ReadWholeFile(sandbox.Path("bin/config.ini")).value(),
        "[Error]\nCount=3\nTime=2026-12-13 10:00:00\n");
}
