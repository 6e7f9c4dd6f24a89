// The start-up check against caservice: parameters, device report, update offer, download and signature.
#include "shell/StartupCheck.h"
#include "shell/PublisherInstallerVerifier.h"
#include "shell/tests/StartupCheckFixture.h"

#include <chrono>
#include <thread>

namespace shell::tests {
namespace {

using StartupCheckTest = StartupCheckFixture;

constexpr const char* kProgramVersion = "1.0.0";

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
    CStartupCheck check(m_config, m_question, m_verifier, m_launcher);
    m_config.msgURL.clear();
    EXPECT_EQ(0, check.Run("0123456789ABCDEF0123456789ABCDEF", kProgramVersion));
    // The service's parameters were applied, msgURL among them.
    EXPECT_EQ(m_service.BaseUrl() + "/corvane/servicecenter.html", m_config.msgURL);
    const Json::Value reports = Requests("/corvane/device/deviceCount.action");
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].toStyledString().find("0123456789ABCDEF0123456789ABCDEF"));
    const std::string log = ReadFile(ProgramFile("corvane.log"));
    EXPECT_NE(std::string::npos, log.find("从服务器获取配置参数成功"));
    EXPECT_NE(std::string::npos, log.find("服务器获取参数及检测新版本结束"));
}

TEST_F(StartupCheckTest, NoServiceClearsTheServiceCentreAddressAndSkipsTheVersionCheck)
{
    m_service.Stop();
    CStartupCheck check(m_config, m_question, m_verifier, m_launcher);
    ASSERT_FALSE(m_config.msgURL.empty());
    EXPECT_EQ(0, check.Run("ID", kProgramVersion));
    EXPECT_TRUE(m_config.msgURL.empty());
    EXPECT_TRUE(m_question.asked.empty());
    const std::string log = ReadFile(ProgramFile("corvane.log"));
    EXPECT_NE(std::string::npos, log.find("从服务器获取配置参数失败"));
    EXPECT_NE(std::string::npos, log.find("服务器获取参数及检测新版本结束"));
}

TEST_F(StartupCheckTest, StatusErrorOnParametersStillChecksTheVersion)
{
    m_service.SetFault("/corvane/param/queryParams.action", { { "status", "500" }, { "times", "1" } });
    OfferVersion("1.1.10");
    CStartupCheck check(m_config, m_question, m_verifier, m_launcher);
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
        OfferVersion(c.offered, c.type);
        CStartupCheck check(m_config, m_question, m_verifier, m_launcher);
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
    EXPECT_TRUE(m_launcher.started.empty());
}

TEST_F(StartupCheckTest, CancelOrCloseStartsNormally)
{
    OfferVersion("1.1.10");
    ServeInstaller(true);
    for (int answer : { 2, 0 }) {
        m_question.answer = answer;
        CStartupCheck check(m_config, m_question, m_verifier, m_launcher);
        EXPECT_EQ(0, check.Run("ID", kProgramVersion));
    }
    EXPECT_FALSE(platform::FileExists(ProgramFile("setup")));
    EXPECT_TRUE(m_launcher.started.empty());
}

class AcceptedUpdateTest : public StartupCheckTest {
protected:
    // Offers a newer version, serves the installer signed or not, accepts and runs the check.
    int RunAccepted(bool signedByPublisher)
    {
        OfferVersion("1.1.10");
        ServeInstaller(signedByPublisher);
        m_question.answer = 1;
        CStartupCheck check(m_config, m_question, m_verifier, m_launcher);
        return check.Run("ID", kProgramVersion);
    }
};

TEST_F(AcceptedUpdateTest, DownloadsChecksAndStartsTheInstallerSilently)
{
    EXPECT_EQ(1, RunAccepted(true));
    ASSERT_EQ(1u, m_verifier.checked.size());
    EXPECT_EQ(ProgramFile("setup"), m_verifier.checked[0]);
    ASSERT_EQ(1u, m_launcher.started.size());
    EXPECT_EQ(ProgramFile("setup"), m_launcher.started[0].path);
    EXPECT_EQ(std::vector<std::string> { "/S" }, m_launcher.started[0].arguments);
    EXPECT_EQ("/S", WaitForFile(ProgramFile("launched")));
}

TEST_F(AcceptedUpdateTest, BadlySignedInstallerIsNotRun)
{
    EXPECT_EQ(0, RunAccepted(false));
    EXPECT_EQ(1u, m_verifier.checked.size());
    EXPECT_TRUE(m_launcher.started.empty());
    EXPECT_FALSE(platform::FileExists(ProgramFile("setup")));
    const std::string log = ReadFile(ProgramFile("corvane.log"));
    EXPECT_NE(std::string::npos, log.find("签名校验失败"));
    EXPECT_NE(std::string::npos, log.find("从服务器下载新版本控件助手失败"));
}

TEST_F(StartupCheckTest, FailedDownloadLogsAndContinues)
{
    OfferVersion("1.1.10");
    m_service.SetFault("/corvane/uploadFile/setup.exe", { { "status", "404" } });
    m_question.answer = 1;
    CStartupCheck check(m_config, m_question, m_verifier, m_launcher);
    EXPECT_EQ(0, check.Run("ID", kProgramVersion));
    EXPECT_TRUE(m_verifier.checked.empty());
    EXPECT_TRUE(m_launcher.started.empty());
    EXPECT_NE(std::string::npos, ReadFile(ProgramFile("corvane.log")).find("从服务器下载新版本控件助手失败"));
}

TEST_F(StartupCheckTest, PublisherSignatureDecidesWhetherTheInstallerRuns)
{
    struct Case {
        const char* name;
        bool signedByService;
        bool publisherKey; // the service's key beside the program (else another key)
        bool runs;
    };
    const Case cases[] = {
        { "signed", true, true, true },
        { "no signature", false, true, false },
        { "another publisher", true, false, false },
    };
    const std::string servicePem = ReadFile(m_sandbox.Path("ca/publisher/publisher.pem"));
    ASSERT_NE(std::string::npos, servicePem.find("BEGIN PUBLIC KEY"));
    const std::string otherPem = "-----BEGIN PUBLIC KEY-----\n"
                                 "MCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=\n"
                                 "-----END PUBLIC KEY-----\n";
    OfferVersion("1.1.10");
    m_question.answer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(ProgramFile("launched").c_str());
        m_sandbox.WriteFile("program/publisher.pem", c.publisherKey ? servicePem : otherPem);
        const std::string installer = std::string("#!/bin/sh\n# ") + c.name + "\necho \"$@\" > launched\n";
        if (c.signedByService)
            ASSERT_TRUE(m_service.ServeSigned("/corvane/uploadFile/setup.exe", installer));
        else
            ASSERT_EQ(200,
                m_service.AdminPost(
                    "/admin/downloads", { { "path", "/corvane/uploadFile/setup.exe" } }, installer));
        CPublisherInstallerVerifier verifier;
        CShellInstallerLauncher launcher;
        CStartupCheck check(m_config, m_question, verifier, launcher);
        EXPECT_EQ(c.runs ? 1 : 0, check.Run("ID", kProgramVersion));
        if (c.runs)
            EXPECT_EQ("/S", WaitForFile(ProgramFile("launched")));
        else
            EXPECT_FALSE(platform::FileExists(ProgramFile("setup")));
        EXPECT_FALSE(platform::FileExists(ProgramFile("setup.sig")));
    }
}

} // namespace
} // namespace shell::tests
