// The environment check page offscreen: the rows for the sandbox machine, clicks and the hand cursor, the
// repairs against caservice's signed installers, button 1086 and the diagnostics report.
#include "envcheck/ui/tests/EnvCheckFixture.h"

#include "controls/ListCtrlCl.h"
#include "controls/testsupport/TipScript.h"
#include "envcheck/testsupport/RowPrinter.h"
#include "framework/QtText.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "platform/FileIo.h"

#include <QMouseEvent>

namespace envcheck::tests {
namespace {

// A machine whose system version cannot be read.
class UnknownSystem : public CSysInfo {
public:
    // Returns -1 with an empty name; the test below expects this to fail row 0 and mark rows 1 to
    // 4 as unsupported.
    int GetOsName(std::string& out) const override
    {
        out.clear();
        return -1;
    }
};

// Uses EnvCheckFixture's page, host, service, sandbox and publisher, and its Checked, MakePage,
// Requests, Count and RepairEnded helpers.
class EnvCheckDlgTest : public EnvCheckFixture {
protected:
    CListCtrlCl& List() { return *m_page->List(); }

    // Clicks the action cell of `row`.
    void ClickAction(int row)
    {
        // Only a press is sent, synchronously through sendEvent, so these tests rely on the list
        // acting on the press alone.
        const QPoint at = List().CellRect(row, 1).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), List().mapToGlobal(QPointF(at)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&List(), &press);
    }

    // The cursor over `column` of `row`.
    Qt::CursorShape CursorOver(int row, int column)
    {
        // The move lets the list set its cursor for that cell; the shape is read right after the
        // synchronous send.
        const QPoint at = List().CellRect(row, column).center();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), List().mapToGlobal(QPointF(at)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&List(), &move);
        return List().cursor().shape();
    }

    std::string VersionCheckTarget(int index)
    {
        const Json::Value requests = Requests(kVersionCheck);
        // Yields an empty target when fewer than index+1 version checks were recorded, so a find
        // on it fails the caller's EXPECT_NE.
        return static_cast<int>(requests.size()) > index ? requests[index]["target"].asString()
                                                         : std::string();
    }
};

TEST_F(EnvCheckDlgTest, TheSandboxMachineWithTheControlShowsSixPassedRows)
{
    RegisterControl();
    AddBrowser("google-chrome", "Google Chrome");
    AddBrowser("firefox", "Firefox");
    SetDefaultBrowser("google-chrome");
    CEnvCheckDlg& page = Checked();
    const std::vector<EnvCheckRow> rows = page.Rows();
    ASSERT_EQ(rows.size(), 6u);
    std::string osName;
    // Checked() gave the page no probes, so it uses this machine's CSysInfo, and the expected text
    // is built from the same.
    CSysInfo().GetOsName(osName);
    EXPECT_EQ(rows[0].text,
        "操作系统为" + osName + " " + std::to_string(CSysInfo().GetOsBits()) + "位系统:支持证书操作.");
    // Desktop entries are listed in the order of their names.
    EXPECT_EQ(rows[1].text, "安装的浏览器有:firefox,chrome. 已安装chrome，可正常使用.");
    EXPECT_EQ(rows[2].text, "默认浏览器为chrome浏览器.");
    EXPECT_EQ(rows[3].text, "证书控件已安装!");
    EXPECT_EQ(rows[4].text, "USBKey驱动程序安装正常!");
    EXPECT_EQ(rows[5].text, "控件版本是最新版.");
    for (const EnvCheckRow& row : rows) {
        EXPECT_EQ(row.state, STATE_PASSED) << row.text;
        EXPECT_EQ(row.action, "") << row.text;
    }
    // The list's geometry matches the page's kRowHeight, kResultColumnWidth and
    // kActionColumnWidth.
    EXPECT_EQ(List().RowHeight(), 30);
    EXPECT_EQ(List().CellRect(0, 0).width(), 585);
    EXPECT_EQ(List().CellRect(0, 1).width(), 120);
    EXPECT_EQ(page.Runner().BrowserEnvironment(), "CHROME");
    // The version check's query carries these four parameters in this order, with the browser
    // environment the runner reported.
    EXPECT_NE(VersionCheckTarget(0).find("ocxName=OCX&sysEvn=WIN7X86&bowserEvn=CHROME&ocxType=2"),
        std::string::npos);
    EXPECT_TRUE(page.Runner().ControlInstalled());
    EXPECT_TRUE(page.Runner().UpToDate());
}

TEST_F(EnvCheckDlgTest, WithoutTheControlOnlyRowsZeroToThreeAndTheHandOverRepairCells)
{
    AddBrowser("firefox", "Firefox");
    SetDefaultBrowser("firefox");
    Checked();
    const std::vector<EnvCheckRow> rows = m_page->Rows();
    // The check stops after the failed control row, so rows 4 and 5 never appear and no version
    // check is requested.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1],
        (EnvCheckRow {
            "安装的浏览器有:firefox. ie chrome均未安装，无法使用证书！", "立即修复", STATE_FAILED }));
    EXPECT_EQ(rows[2],
        (EnvCheckRow { "默认浏览器为firefox浏览器,建议设置为ie或chrome以方便使用.", "", STATE_UNKNOWN }));
    EXPECT_EQ(rows[3], (EnvCheckRow { "证书控件未安装,无法使用证书!", "立即修复", STATE_FAILED }));
    EXPECT_TRUE(Requests(kVersionCheck).empty());
    EXPECT_FALSE(m_page->Runner().ControlInstalled());
    // The hand shows only over the action cell of a failed row, not over its text cell, a passed
    // row or an undetermined one.
    EXPECT_EQ(CursorOver(3, 1), Qt::PointingHandCursor);
    EXPECT_EQ(CursorOver(1, 1), Qt::PointingHandCursor);
    EXPECT_EQ(CursorOver(3, 0), Qt::ArrowCursor);
    EXPECT_EQ(CursorOver(0, 1), Qt::ArrowCursor) << "a passed row";
    EXPECT_EQ(CursorOver(2, 1), Qt::ArrowCursor) << "a row that could not be determined";
}

TEST_F(EnvCheckDlgTest, AnUnreachableVersionCheckLeavesRowFiveUndetermined)
{
    RegisterControl();
    // With the service stopped the version check fails after the control row passes.
    m_service.Stop();
    Checked();
    const std::vector<EnvCheckRow> rows = m_page->Rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5], (EnvCheckRow { "控件版本检测失败,请检测网络连接!", "", STATE_UNKNOWN }));
    EXPECT_FALSE(m_page->Runner().UpToDate());
    EXPECT_EQ(CursorOver(5, 1), Qt::ArrowCursor);
    // Clicking an undetermined row's action cell starts no update, since OnListClick passes only
    // failed rows on.
    ClickAction(5);
    EXPECT_FALSE(m_page->Runner().Busy(Repair::CONTROL_UPDATE));
}

TEST_F(EnvCheckDlgTest, FiveBrowsersEndWithAStopSixWithEtc)
{
    const char* browsers[][2] = { { "firefox", "Firefox" }, { "opera", "Opera" }, { "qq", "QQBrowser" },
        { "baidu", "Baidu Browser" }, { "chrome", "Google Chrome" }, { "safari", "Safari" } };
    // Five entries are listed in the order of their Name fields, not their ids, and end with a
    // full stop; with a sixth the text lists five names, chrome first, and ends with the etc.
    // marker.
    for (int i = 0; i < 5; ++i)
        AddBrowser(browsers[i][0], browsers[i][1]);
    Checked();
    EXPECT_EQ(
        m_page->Rows()[1].text, "安装的浏览器有:baidu,firefox,chrome,opera,qq. 已安装chrome，可正常使用.");
    m_page.reset();
    AddBrowser(browsers[5][0], browsers[5][1]);
    Checked();
    EXPECT_EQ(
        m_page->Rows()[1].text, "安装的浏览器有:chrome,baidu,firefox,opera,qq等. 已安装chrome，可正常使用.");
}

TEST_F(EnvCheckDlgTest, InternetExplorerSevenAloneFailsAndChecksTheVersionForChrome)
{
    RegisterControl();
    // An IEXPLORE entry alone fails row 1 with an upgrade hint, yet the browser environment sent
    // with the version check is CHROME.
    AddBrowser("iexplore", "IEXPLORE");
    Checked();
    EXPECT_EQ(m_page->Rows()[1],
        (EnvCheckRow {
            "安装的浏览器有:ie. ie版本过低，请升级至IE8以上或安装chrome浏览器.", "立即修复", STATE_FAILED }));
    EXPECT_EQ(m_page->Runner().BrowserEnvironment(), "CHROME");
    EXPECT_NE(VersionCheckTarget(0).find("bowserEvn=CHROME"), std::string::npos) << VersionCheckTarget(0);
}

TEST_F(EnvCheckDlgTest, AFailedSystemCheckFillsRowsOneToFour)
{
    const UnknownSystem unknown;
    Checked(&unknown);
    const std::vector<EnvCheckRow> rows = m_page->Rows();
    // Row 0 fails and each of rows 1 to 4 fails with its own unsupported-system text; no row 5
    // appears.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (EnvCheckRow { "操作系统检测失败,请重试!", "", STATE_FAILED }));
    const char* texts[] = { "全部浏览器检测:不支持当前操作系统!", "默认浏览器检测:不支持当前操作系统!",
        "证书控件检测:不支持当前操作系统!", "控件版本检测:不支持当前操作系统!" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[1 + i], (EnvCheckRow { texts[i], "", STATE_FAILED }));
}

TEST_F(EnvCheckDlgTest, TheDefaultBrowserRowsRepairCellDoesNothingAndOnlyOneCheckRuns)
{
    AddBrowser("firefox", "Firefox");
    // MakePage builds the page without checking, so the two StartCheck calls show that a second
    // one is refused while the first runs.
    MakePage();
    EXPECT_TRUE(m_page->Runner().StartCheck());
    EXPECT_FALSE(m_page->Runner().StartCheck()) << "a check is running";
    ASSERT_TRUE(
        WaitUntil([&] { return !m_page->Runner().CheckRunning() && m_page->Status() == "环境检测完成!"; }));
    EXPECT_EQ(m_page->Rows()[2], (EnvCheckRow { "默认浏览器检测失败，请重试!", "立即修复", STATE_FAILED }));
    EXPECT_EQ(CursorOver(2, 1), Qt::PointingHandCursor);
    // The default browser row is failed and shows the hand, yet clicking it starts none of the
    // four repairs and leaves its action text unchanged.
    ClickAction(2);
    for (Repair repair : { Repair::BROWSER, Repair::CONTROL_INSTALL, Repair::DRIVER, Repair::CONTROL_UPDATE })
        EXPECT_FALSE(m_page->Runner().Busy(repair));
    EXPECT_EQ(m_page->Rows()[2].action, "立即修复");
}

TEST_F(EnvCheckDlgTest, TheControlInstallRepairInstallsTheSignedPackageAndTurnsRowsThreeToFiveGreen)
{
    Checked();
    ASSERT_EQ(m_page->Rows().size(), 4u);
    ClickAction(3);
    // Busy right after the click shows the repair is marked as started before the click returns.
    EXPECT_TRUE(m_page->Runner().Busy(Repair::CONTROL_INSTALL));
    ASSERT_TRUE(RepairEnded(Repair::CONTROL_INSTALL));
    const std::vector<EnvCheckRow> rows = m_page->Rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3], (EnvCheckRow { "控件安装完成，证书可以正常使用。", "修复完成", STATE_PASSED }));
    EXPECT_EQ(rows[4], (EnvCheckRow { "USBKey驱动程序安装正常!", "", STATE_PASSED }));
    EXPECT_EQ(rows[5], (EnvCheckRow { "控件版本是最新版！", "", STATE_PASSED }));
    // Success adds rows 4 and 5, recreates the host once, and downloads the package and its
    // manifest once each.
    EXPECT_EQ(m_host->recreated, 1);
    EXPECT_TRUE(m_host->ControlInstalled());
    EXPECT_EQ(m_host->ControlVersion(), "2.1.0.1");
    EXPECT_TRUE(platform::FileExists(m_sandbox.Path("sysroot/opt/NorvaleControlNew/libCAControl.so")));
    EXPECT_EQ(Count(kControlPackage), 1);
    EXPECT_EQ(Count(std::string(kControlPackage) + ".manifest"), 1);
}

TEST_F(EnvCheckDlgTest, ATamperedOrFailingControlPackageIsARepairFailure)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        EnvCheckRow row;
    };
    // Each case clears the service's injected errors and checks afresh before clicking row 3; the
    // tampered script must never run, which the missing hacked file shows.
    const Case cases[] = {
        { "tampered",
            [&] { ASSERT_TRUE(m_publisher.Tamper("NorvaleControl.exe", "#!/bin/sh\ntouch hacked\n")); },
            { "控件下载失败，请检查网络连接后重试！", "修复失败", STATE_FAILED } },
        { "signed but failing",
            [&] {
                // A properly signed installer that exits with 4 fails at installation rather than
                // at download.
                ASSERT_TRUE(m_publisher.Publish(
                    "NorvaleControl.exe", "#!/bin/sh\nexit 4\n", "NorvaleControl", "3.0"));
            },
            { "控件安装失败，请重新修复！", "修复失败", STATE_FAILED } },
        { "no address",
            [&] {
                // A 500 from the version check leaves the installation without a package address.
                m_service.SetFault(kVersionCheck, { { "status", "500" } });
            },
            { "控件下载地址获取失败，请检查网络连接后重试！", "修复失败", STATE_FAILED } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.ClearFaults();
        c.arrange();
        Checked();
        ClickAction(3);
        ASSERT_TRUE(RepairEnded(Repair::CONTROL_INSTALL));
        EXPECT_EQ(m_page->Rows()[3], c.row);
        EXPECT_EQ(m_page->Rows().size(), 4u);
        EXPECT_EQ(m_host->recreated, 0);
        EXPECT_FALSE(m_page->Runner().ControlInstalled());
        EXPECT_FALSE(platform::FileExists(m_sandbox.Path("program/hacked")));
    }
    // The tampered case leaves a signature check failure in the program log.
    EXPECT_NE(
        ReadFile(m_sandbox.Path("program/corvane.log")).find("安装程序签名校验失败"), std::string::npos);
}

TEST_F(EnvCheckDlgTest, TwoClicksOnTheDriverRepairStartOneThatHandsThePackageToInstallSh)
{
    // With RegisterControl(false) the check finds no USBKey driver, as the assertion shows.
    RegisterControl(false);
    Checked();
    ASSERT_EQ(m_page->Rows()[4], (EnvCheckRow { "未检测到USBKey驱动程序!", "立即修复", STATE_FAILED }));
    std::vector<std::string> leftAtEnd;
    // Runs as the host ends the program and collects any installer download folders still in the
    // temp directory.
    m_host->beforeEnd = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(platform::TempDir()))
            if (entry.path().filename().string().starts_with("velmora-installer-"))
                leftAtEnd.push_back(entry.path().string());
    };
    // The second click, made while the first repair runs, starts nothing: one download, one close
    // to tray, one process end.
    ClickAction(4);
    ClickAction(4);
    ASSERT_TRUE(RepairEnded(Repair::DRIVER));
    EXPECT_EQ(Count(kControlPackage), 1);
    EXPECT_EQ(m_host->closedToTray, 1);
    EXPECT_EQ(m_host->endedProcess, 1);
    EXPECT_TRUE(leftAtEnd.empty()) << "the private download folder outlives the program: " << leftAtEnd[0];
    // install.sh ran exactly the verified package, which installed the control.
    EXPECT_TRUE(WaitUntil([&] {
        return platform::FileExists(m_sandbox.Path("sysroot/opt/NorvaleControlNew/libZfPrvApi.so"));
    }));
}

TEST_F(EnvCheckDlgTest, PackageRepairsFailWithoutAnAddressAndUpdatesAreNeverOlder)
{
    RegisterControl();
    // The service offers a newer control, but serves a package whose manifest says it is older.
    ASSERT_EQ(200,
        m_service.AdminPost("/admin/versions",
            { { "ocxType", "2" }, { "ocxName", "OCX" }, { "ocxVersion", "3.0.0.0" },
                { "ocxUrl", m_service.BaseUrl() + kControlPackage } }));
    Checked();
    ASSERT_EQ(m_page->Rows()[5], (EnvCheckRow { "控件发现新版本,建议更新.", "立即修复", STATE_FAILED }));
    // The older package fails as a download failure, is logged as a refused rollback, and the
    // program keeps running.
    ClickAction(5);
    ASSERT_TRUE(RepairEnded(Repair::CONTROL_UPDATE));
    EXPECT_EQ(m_page->Rows()[5],
        (EnvCheckRow { "控件下载失败，请检查网络连接后重试！", "修复失败", STATE_FAILED }));
    EXPECT_EQ(m_host->endedProcess, 0);
    EXPECT_NE(ReadFile(m_sandbox.Path("program/corvane.log")).find("拒绝回退"), std::string::npos);

    // Without install.sh beside the program the repair fails instead of ending the program.
    ASSERT_TRUE(
        m_publisher.Publish("NorvaleControl.exe", "#!/bin/sh\nexit 0\n", "NorvaleControl", "3.0.0.0"));
    std::filesystem::remove(m_sandbox.Path("program/install.sh"));
    ClickAction(5);
    ASSERT_TRUE(RepairEnded(Repair::CONTROL_UPDATE));
    EXPECT_EQ(m_page->Rows()[5], (EnvCheckRow { "控件安装失败，请重新修复！", "修复失败", STATE_FAILED }));
    EXPECT_EQ(m_host->endedProcess, 0);
}

TEST_F(EnvCheckDlgTest, ButtonRepairInstallsWithoutRowsFourAndFiveOrUpdatesAnInstalledControl)
{
    Checked();
    // The id travels in LParam, as the page's WM_SKINBUTTON_CLICK handler expects.
    m_page->SendMessage(framework::WM_SKINBUTTON_CLICK, 0, CEnvCheckDlg::ID_REPAIR_CONTROL);
    ASSERT_TRUE(RepairEnded(Repair::CONTROL_INSTALL));
    ASSERT_EQ(m_page->Rows().size(), 4u) << "the button's installation leaves rows 4 and 5 alone";
    EXPECT_EQ(m_page->Rows()[3].state, STATE_PASSED);
    EXPECT_TRUE(m_page->Runner().ControlInstalled());

    // Installed now: the button updates, from the last check's reply (none yet: the download fails).
    m_page->SendMessage(framework::WM_SKINBUTTON_CLICK, 0, CEnvCheckDlg::ID_REPAIR_CONTROL);
    // The update's row 5 appears, so the list grows to six rows.
    ASSERT_TRUE(RepairEnded(Repair::CONTROL_UPDATE));
    EXPECT_EQ(m_page->Rows().size(), 6u);
    EXPECT_EQ(m_page->Rows()[5],
        (EnvCheckRow { "控件下载失败，请检查网络连接后重试！", "修复失败", STATE_FAILED }));
}

TEST_F(EnvCheckDlgTest, TheBrowserRepairInstallsChromeFromTheSignedInstaller)
{
    // The browser installer is served by the test service from this path.
    m_config.chromeURL = m_service.BaseUrl() + "/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe";
    Checked();
    ASSERT_EQ(m_page->Rows()[1].state, STATE_FAILED);
    ClickAction(1);
    ASSERT_TRUE(RepairEnded(Repair::BROWSER));
    EXPECT_EQ(m_page->Rows()[1],
        (EnvCheckRow { "chrome安装完成，可使用chrome进行操作.", "修复完成", STATE_PASSED }));
    // Success leaves a desktop entry for the installed browser in the sandbox.
    EXPECT_TRUE(
        platform::FileExists(m_sandbox.Path("home/.local/share/applications/velmora-chrome.desktop")));

    std::filesystem::remove(m_sandbox.Path("home/.local/share/applications/velmora-chrome.desktop"));
    // The path is the URL with the service's base stripped, so the second download gets a 404.
    m_service.SetFault(m_config.chromeURL.substr(m_service.BaseUrl().size()), { { "status", "404" } });
    Checked();
    ClickAction(1);
    ASSERT_TRUE(RepairEnded(Repair::BROWSER));
    EXPECT_EQ(m_page->Rows()[1],
        (EnvCheckRow { "chrome下载失败，请检查网络连接后重试！", "修复失败", STATE_FAILED }));
}

TEST_F(EnvCheckDlgTest, TheDiagnosticsReportIsWrittenWhereTheUserChose)
{
    RegisterControl();
    Checked();
    framework::ScriptedSystemDialogs dialogs;
    // The scripted dialogs stand in for the system ones until set back to null below; the tip
    // script answers the one confirmation tip.
    framework::SetSystemDialogs(&dialogs);
    CTipScript tips;
    tips.PushAnswer(1);
    const std::string chosen = m_sandbox.Path("home/report");
    // The chosen name lacks .zip, so the page appends it.
    dialogs.PushAnswer({ chosen });
    m_page->SendMessage(framework::WM_SKINBUTTON_CLICK, 0, CEnvCheckDlg::ID_EXPORT_REPORT);
    // The second export is cancelled, so it records a request but writes and shows nothing.
    dialogs.PushCancel();
    m_page->ExportDiagnostics();
    framework::SetSystemDialogs(nullptr);

    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].request.title, "导出诊断信息");
    EXPECT_TRUE(dialogs.Requests()[0].request.defaultName.ends_with(".zip"));
    const std::optional<std::string> archive = platform::ReadWholeFile(chosen + ".zip");
    ASSERT_TRUE(archive);
    // A ZIP archive begins with the bytes PK.
    EXPECT_EQ(archive->substr(0, 2), "PK");
    const auto records = tips.Records();
    ASSERT_EQ(records.size(), 1u) << "cancelling asks nothing more";
    EXPECT_EQ(records[0].content.message, "诊断信息已导出到" + chosen + ".zip");
}

} // namespace
} // namespace envcheck::tests
