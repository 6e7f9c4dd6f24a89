// The start-up check against caservice: parameters, device report, update offer, download and signature.
#include "shell/StartupCheck.h"
#include "shell/tests/StartupCheckFixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace shell::tests {
namespace {

using StartupCheckTest = StartupCheckFixture;

// The running program's version given to Run; offered versions are compared with it.
constexpr const char* kProgramVersion = "1.0.0";

// The installer runs as its own process and may write after Run returns, so this reads the first
// line up to 100 times, 50 ms apart (about 5 s), and gives empty text if none appears.
std::string WaitForFile(const std::string& path)
{
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(path);
        std::string text;
        if (std::getline(in, text))
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

TEST_F(StartupCheckTest, FetchesParametersAndReportsTheDevice)
{
    CStartupCheck check(m_config, m_question);
    m_config.msgURL.clear();
    // Run returns 0 when start-up should go on normally.
    EXPECT_EQ(0, check.Run("0123456789ABCDEF0123456789ABCDEF", kProgramVersion));
    // The service's parameters were applied, msgURL among them.
    EXPECT_EQ(m_service.BaseUrl() + "/corvane/servicecenter.html", m_config.msgURL);
    const Json::Value reports = Requests("/corvane/device/deviceCount.action");
    ASSERT_EQ(1u, reports.size());
    // The report body must carry the device identity given to Run.
    EXPECT_NE(std::string::npos, reports[0].toStyledString().find("0123456789ABCDEF0123456789ABCDEF"));
    const std::string log = ReadFile(ProgramFile("corvane.log"));
    EXPECT_NE(std::string::npos, log.find("从服务器获取配置参数成功"));
    EXPECT_NE(std::string::npos, log.find("服务器获取参数及检测新版本结束"));
}

TEST_F(StartupCheckTest, NoServiceClearsTheServiceCentreAddressAndSkipsTheVersionCheck)
{
    // With the service stopped every request fails.
    m_service.Stop();
    CStartupCheck check(m_config, m_question);
    // Precondition: the config starts with a service-centre address, so its clearing can be seen.
    ASSERT_FALSE(m_config.msgURL.empty());
    EXPECT_EQ(0, check.Run("ID", kProgramVersion));
    EXPECT_TRUE(m_config.msgURL.empty());
    // No question, since the version check is skipped.
    EXPECT_TRUE(m_question.asked.empty());
    const std::string log = ReadFile(ProgramFile("corvane.log"));
    EXPECT_NE(std::string::npos, log.find("从服务器获取配置参数失败"));
    EXPECT_NE(std::string::npos, log.find("服务器获取参数及检测新版本结束"));
}

TEST_F(StartupCheckTest, StatusErrorOnParametersStillChecksTheVersion)
{
    // One 500 reply to the parameter request clears msgURL, yet the version check still runs and
    // asks once.
    m_service.SetFault("/corvane/param/queryParams.action", { { "status", "500" }, { "times", "1" } });
    OfferVersion("1.1.10");
    CStartupCheck check(m_config, m_question);
    EXPECT_EQ(0, check.Run("ID", kProgramVersion));
    EXPECT_TRUE(m_config.msgURL.empty());
    EXPECT_EQ(1u, m_question.asked.size());
}

TEST_F(StartupCheckTest, OffersOnlyANewerProgramVersion)
{
    struct Case {
        const char* offered;
        const char* type;
        bool asked;
    };
    const Case cases[] = {
        { "1.0.0", "1", false }, // equal
        { "0.9.9", "1", false }, // older
        { "1.0.10", "1", true }, // newer, numerically not textually
        { "1.0.10", "2", false }, // another type of package
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " type " + c.type);
        m_question.asked.clear();
        // Each case replaces the offer; for a type other than "1" a one-time reply overrides the
        // version-check answer.
        OfferVersion(c.offered, c.type);
        CStartupCheck check(m_config, m_question);
        EXPECT_EQ(0, check.Run("ID", kProgramVersion));
        ASSERT_EQ(c.asked ? 1u : 0u, m_question.asked.size());
        if (c.asked) {
            const TipContent& tip = m_question.asked[0];
            EXPECT_EQ("程序升级", tip.title);
            EXPECT_EQ(std::string("发现新版本") + c.offered + ",是否下载并安装新版本?", tip.message);
            EXPECT_EQ(3, tip.buttons);
            EXPECT_EQ("确  认", tip.firstText);
            EXPECT_EQ("取  消", tip.secondText);
        }
    }
    // No case ran an installer.
    EXPECT_FALSE(platform::FileExists(ProgramFile("launched")));
}

TEST_F(StartupCheckTest, CancelOrCloseStartsNormally)
{
    OfferVersion("1.1.10");
    ServeInstaller();
    // Answer 2 and answer 0 both return 0 without requesting the installer.
    for (int answer : { 2, 0 }) {
        m_question.answer = answer;
        CStartupCheck check(m_config, m_question);
        EXPECT_EQ(0, check.Run("ID", kProgramVersion));
    }
    EXPECT_TRUE(Requests("/corvane/uploadFile/setup.exe").empty());
    EXPECT_FALSE(platform::FileExists(ProgramFile("launched")));
}

// Runs where the question is answered with 1, so the check goes on to download and verify the
// installer.
class AcceptedUpdateTest : public StartupCheckTest {
protected:
    // Offers a newer version, accepts it and runs the check.
    int RunAccepted()
    {
        OfferVersion("1.1.10");
        m_question.answer = 1;
        CStartupCheck check(m_config, m_question);
        return check.Run("ID", kProgramVersion);
    }
};

TEST_F(AcceptedUpdateTest, DownloadsChecksAndStartsTheInstallerSilently)
{
    ServeInstaller();
    // Result 1 tells the caller to end, the installer having been started.
    EXPECT_EQ(1, RunAccepted());
    EXPECT_EQ("/S", WaitForFile(ProgramFile("launched")));
    // Nothing was written beside the program: the installer came through a private folder.
    EXPECT_FALSE(platform::FileExists(ProgramFile("setup")));
    EXPECT_FALSE(platform::FileExists(ProgramFile("setup.sig")));
}

TEST_F(AcceptedUpdateTest, APlantedSetupFileInTheCurrentFolderSurvives)
{
    const std::string planted = "#!/bin/sh\necho planted > planted-ran\n";
    m_sandbox.WriteFile("program/setup", planted);
    // owner_all makes the planted file executable, so running it would leave "planted-ran".
    std::filesystem::permissions(ProgramFile("setup"), std::filesystem::perms::owner_all);
    ServeInstaller();
    EXPECT_EQ(1, RunAccepted());
    EXPECT_EQ("/S", WaitForFile(ProgramFile("launched")));
    // The served installer no longer matches its signature, so the second accepted run is refused
    // and returns 0.
    ASSERT_TRUE(m_publisher.Tamper("setup.exe", "#!/bin/sh\necho tampered > launched\n"));
    EXPECT_EQ(0, RunAccepted());
    // After one accepted and one refused update the planted file is unchanged and was never run.
    EXPECT_EQ(planted, ReadFile(ProgramFile("setup")));
    EXPECT_FALSE(platform::FileExists(ProgramFile("planted-ran")));
}

// Each refused update is skipped with the download-failure line and a line that says why.
TEST_F(AcceptedUpdateTest, RefusedUpdatesAreSkippedWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* path;
        const char* reason;
    };
    const std::string otherPem = "-----BEGIN PUBLIC KEY-----\n"
                                 "MCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=\n"
                                 "-----END PUBLIC KEY-----\n";
    // Kept so each case can restore the service key after the "another publisher" case replaced
    // it.
    const std::string servicePem = ReadFile(m_sandbox.Path("ca/publisher/publisher.pem"));
    const Case cases[] = {
        { "tampered", [&] { ASSERT_TRUE(m_publisher.Tamper("setup.exe", InstallerScript("tampered"))); },
            "/corvane/uploadFile/setup.exe", "安装程序签名校验失败" },
        { "another publisher", [&] { m_sandbox.WriteFile("program/publisher.pem", otherPem); },
            "/corvane/uploadFile/setup.exe", "安装程序签名校验失败" },
        { "an older signed installer offered as newer", [&] { ServeInstaller("0.9.9"); },
            "/corvane/uploadFile/setup.exe", "安装程序清单版本不高于当前版本,拒绝回退" },
        { "the control package offered as the update", [] {}, "/corvane/uploadFile/NorvaleControl.exe",
            "安装程序清单所列程序不符" },
        { "a manifest of other bytes",
            [&] {
                ASSERT_TRUE(m_publisher.PublishWithManifestOf("setup.exe", InstallerScript("served"),
                    InstallerScript("described"), "Corvane", "1.1.10"));
            },
            "/corvane/uploadFile/setup.exe", "安装程序与清单的SHA-256不符" },
    };
    // Every case accepts the offer.
    m_question.answer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a good signed installer and the service key, then applies its own
        // change, so no case carries into the next.
        ServeInstaller();
        m_sandbox.WriteFile("program/publisher.pem", servicePem);
        // The log is removed so find only sees this case's lines.
        std::remove(ProgramFile("corvane.log").c_str());
        c.serve();
        OfferVersion("1.1.10", "1", c.path);
        CStartupCheck check(m_config, m_question);
        EXPECT_EQ(0, check.Run("ID", kProgramVersion));
        const std::string log = ReadFile(ProgramFile("corvane.log"));
        const std::size_t reason = log.find(c.reason);
        EXPECT_NE(std::string::npos, reason) << log;
        // The reason must appear before the download-failure line.
        EXPECT_LT(reason, log.find("从服务器下载新版本控件助手失败")) << log;
    }
    EXPECT_FALSE(platform::FileExists(ProgramFile("launched")));
}

TEST_F(StartupCheckTest, FailedDownloadLogsAndContinues)
{
    OfferVersion("1.1.10");
    // Every installer request gets 404.
    m_service.SetFault("/corvane/uploadFile/setup.exe", { { "status", "404" } });
    m_question.answer = 1;
    CStartupCheck check(m_config, m_question);
    EXPECT_EQ(0, check.Run("ID", kProgramVersion));
    // The signature file is never requested once the installer download failed.
    EXPECT_TRUE(Requests("/corvane/uploadFile/setup.exe.sig").empty()) << "nothing to check";
    EXPECT_FALSE(platform::FileExists(ProgramFile("launched")));
    EXPECT_NE(std::string::npos, ReadFile(ProgramFile("corvane.log")).find("从服务器下载新版本控件助手失败"));
}

} // namespace
} // namespace shell::tests
