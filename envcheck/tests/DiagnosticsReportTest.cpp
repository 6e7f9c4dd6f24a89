// The diagnostics report: what it holds, the ends of the logs, and no secret of config.ini, the logs or the
// remembered login.
#include "envcheck/DiagnosticsReport.h"

#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <map>

namespace envcheck {
namespace {

// Every entry of a ZIP archive by name.
std::map<std::string, std::string> ReadArchive(const std::string& path)
{
    std::map<std::string, std::string> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        std::string content(info.uncompressed_size, '\0');
        const int read = unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
        unzCloseCurrentFile(zip);
        content.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
        entries[name] = content;
    }
    unzClose(zip);
    return entries;
}

class DiagnosticsReportTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(m_sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    static DiagnosticsFacts Facts()
    {
        DiagnosticsFacts facts;
        facts.rows = { { "操作系统为Debian 64位系统:支持证书操作.", "", STATE_PASSED },
            { "证书控件未安装,无法使用证书!", "立即修复", STATE_FAILED },
            { "控件版本检测失败,请检测网络连接!", "", STATE_UNKNOWN } };
        facts.programVersion = "1.0.0";
        facts.controlVersion = "2.1.0.1";
        facts.osName = "Debian GNU/Linux 12 (bookworm)";
        facts.osBits = 64;
        facts.browsers.count = 1;
        facts.browsers.entries[0] = { "firefox", "/usr/bin/firefox", { 115, 3, 0, 1 } };
        facts.defaultBrowser = "firefox";
        facts.keyPresent = true;
        return facts;
    }

    platform::testsupport::Sandbox m_sandbox;
};

TEST_F(DiagnosticsReportTest, TheArchiveHoldsTheFactsWithoutAnySecret)
{
    const std::vector<std::string> secrets
        = { "11223344", "Zq9customDes", "MyVoucherSecret77", "Hunter22x", "8642pin", "KprSecret55",
              "Cloud9Pass", "13912345678", "Pw123456", "ApiToken777", "密码值九九", "30583058", "604060" };
    m_sandbox.WriteFile("program/config.ini",
        "[Param]\r\nserverName=127.0.0.1\r\nserverPort=8080\r\nyLoginURL=/corvane/yp/login.action\r\n"
        "msgURL=http://support:Cloud9Pass@127.0.0.1/centre\r\nproxyPassword=Hunter22x\r\n"
        "[Settings]\r\nControlPin=11223344\r\nDesKeyY=Zq9customDes\r\nVoucherPassword=MyVoucherSecret77\r\n");
    ASSERT_EQ(CSysInfo().SaveLogin("13912345678", "Pw123456"), 0);
    m_sandbox.WriteFile("program/corvane.log",
        "2024-01-02 03:04:05 版本1.0.0启动\r\n"
        "2024-01-02 03:04:06 voucher login with 11223344 and MyVoucherSecret77\r\n"
        "2024-01-02 03:04:07 cloud account=13912345678 password=Pw123456 pin: 8642pin\r\n"
        "2024-01-02 03:04:08 token=ApiToken777 密码:密码值九九 DesKeyY=Zq9customDes\r\n");
    m_sandbox.WriteFile("sysroot/var/log/zflog/Tesker.log",
        "Mon Jan  1 10:00:00 2024\n======>USBKey_AddKPR begin......\nKPRMM=KprSecret55 PIN 30583058 "
        "604060\n");

    const std::string zipPath = m_sandbox.Path("report.zip");
    ASSERT_TRUE(WriteDiagnosticsReport(zipPath, Facts()));
    const std::map<std::string, std::string> entries = ReadArchive(zipPath);
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& [name, content] : entries) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(content.empty());
        for (const std::string& secret : secrets)
            EXPECT_EQ(content.find(secret), std::string::npos) << secret << " in\n" << content;
    }
    const std::string& report = entries.at("report.txt");
    for (const char* fact :
        { "Corvane 版本: 1.0.0", "证书控件版本: 2.1.0.1", "Debian GNU/Linux 12 (bookworm) 64位",
            "USBKey状态: 已插入", "默认浏览器: firefox", "firefox 115.3.0.1 /usr/bin/firefox",
            "[失败] 证书控件未安装,无法使用证书! (立即修复)", "[无法确定] 控件版本检测失败" })
        EXPECT_NE(report.find(fact), std::string::npos) << fact;
    const std::string& config = entries.at("config.ini");
    EXPECT_NE(config.find("serverPort=8080"), std::string::npos);
    EXPECT_NE(config.find("yLoginURL=/corvane/yp/login.action"), std::string::npos) << "paths are no secrets";
    EXPECT_NE(config.find("msgURL=http://support:******@127.0.0.1/centre"), std::string::npos);
    EXPECT_EQ(config.find("[Settings]"), std::string::npos);
    EXPECT_NE(entries.at("corvane.log").find("版本1.0.0启动"), std::string::npos);
    EXPECT_NE(entries.at("Tesker.log").find("USBKey_AddKPR begin"), std::string::npos);
}

TEST_F(DiagnosticsReportTest, LogsAreCutToTheirLastThousandLines)
{
    std::string log;
    for (int line = 1; line <= 1200; ++line)
        log += "line " + std::to_string(line) + "\r\n";
    m_sandbox.WriteFile("program/corvane.log", log);
    const std::vector<ReportEntry> entries = DiagnosticsEntries(Facts(), SecretScrubber({}));
    const std::string& tail = entries[2].second;
    EXPECT_EQ(entries[2].first, "corvane.log");
    EXPECT_EQ(tail.substr(0, 10), "line 201\r\n");
    EXPECT_TRUE(tail.ends_with("line 1200\r\n"));
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 1000);
    EXPECT_EQ(entries[3].second, "") << "no Tesker log here";

    struct Case {
        const char* text;
        std::size_t count;
        const char* last;
    };
    const Case cases[] = { { "a\nb\nc\n", 2, "b\nc\n" }, { "a\nb\nc", 2, "b\nc" }, { "a\nb\n", 5, "a\nb\n" },
        { "", 3, "" }, { "a\n", 0, "" }, { "\n\n", 1, "\n" } };
    for (const Case& c : cases)
        EXPECT_EQ(LastLines(c.text, c.count), c.last) << c.text << " " << c.count;
}

TEST_F(DiagnosticsReportTest, AnArchiveThatCannotBeWrittenFails)
{
    EXPECT_FALSE(WriteDiagnosticsReport(m_sandbox.Path("missing/report.zip"), Facts()));
}

} // namespace
} // namespace envcheck
