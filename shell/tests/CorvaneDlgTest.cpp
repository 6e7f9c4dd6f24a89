// The main window: start page, single instance, key notifications, tray, keyboard, service centre.
#include "shell/CorvaneDlg.h"
#include "certs/ui/CertDown.h"
#include "certs/ui/CertifInfoDlg.h"
#include "clouddisk/ui/IncrementDlg.h"
#include "clouddisk/ui/YPNavDlg.h"
#include "clouddisk/ui/YunpanBuy.h"
#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "controls/testsupport/TipScript.h"
#include "envcheck/SysInfo.h"
#include "framework/HtmlView.h"
#include "platform/DebugOutput.h"
#include "platform/Process.h"
#include "platform/WindowRegistry.h"
#include "shell/CorvaneApp.h"
#include "shell/ServerCenterDlg.h"
#include "shell/StartUpDlg.h"
#include "shell/tests/ShellUiFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <memory>
#include <mutex>

namespace shell::tests {
namespace {

using framework::WM_SKINBUTTON_CLICK;
using framework::WM_TRAY_CALLBACK;
using framework::WM_USBKEY_NOTIFY;

// Builds main windows from the fixture's config and recording services, whose counters and step
// list the tests check.
class CorvaneDlgTest : public ShellUiFixture {
protected:
    // Uses the initialisation that leaves out the start-up check, then shows the window so that
    // page visibility means something.
    std::unique_ptr<CCorvaneDlg> MakeWindow(std::vector<std::string> arguments = {})
    {
        auto dialog = std::make_unique<CCorvaneDlg>(m_config, m_services, std::move(arguments));
        dialog->InitialiseWithoutStartupCheck();
        dialog->show();
        return dialog;
    }

    // Looks up the tray menu entry whose action data holds `command`; null when there is no menu
    // or no such entry.
    QAction* TrayAction(CCorvaneDlg& dialog, int command)
    {
        if (!dialog.TrayMenu())
            return nullptr;
        for (QAction* action : dialog.TrayMenu()->actions()) {
            if (action->data().toInt() == command)
                return action;
        }
        return nullptr;
    }
};

TEST_F(CorvaneDlgTest, StartPageFollowsTheExactUsbKeyArgument)
{
    struct Case {
        std::vector<std::string> arguments;
        int page;
    };
    // Page 1 is chosen only when some argument equals "USBKey" exactly, at any position; the
    // lower-case "usbkey" gives page 0.
    const Case cases[]
        = { { {}, 0 }, { { "USBKey" }, 1 }, { { "a", "b", "USBKey" }, 1 }, { { "usbkey" }, 0 } };
    for (const Case& c : cases) {
        auto dialog = MakeWindow(c.arguments);
        EXPECT_EQ(c.page, dialog->CurrentPage());
        for (int page = 0; page < 4; ++page) {
            const QWidget* made = dialog->Page(page);
            // Only the start page is visible; each other page is either not made or hidden.
            EXPECT_EQ(page == c.page, made && made->isVisible()) << page;
        }
    }
}

TEST_F(CorvaneDlgTest, InitialisationStartsWatcherTrayAndEnvironmentCheckOnce)
{
    auto dialog = MakeWindow();
    EXPECT_EQ(1, m_services.keyWatcherStarts);
    EXPECT_EQ(1, m_services.environmentChecks);
    EXPECT_TRUE(dialog->VisibleFlag());
    EXPECT_EQ(dialog.get(), CCorvaneDlg::MainWindow());
    ASSERT_NE(nullptr, dialog->TrayIcon());
    EXPECT_EQ(QStringLiteral("证书助手"), dialog->TrayIcon()->toolTip());
    EXPECT_EQ(QStringLiteral("NorvaleVelmoraCA证书助手"), dialog->windowTitle());
    // Initialisation creates the downcert and oldcert folders beside the program.
    EXPECT_TRUE(platform::DirExists(ProgramFile("downcert")));
    EXPECT_TRUE(platform::DirExists(ProgramFile("oldcert")));
    const platform::FileVersion version = platform::ProjectVersion();
    // Version is the first three parts of the project version joined with dots, for example 2.1.0.
    EXPECT_EQ(
        std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]),
        dialog->Version());
}

// The environment and certificate pages work from the start (the check, the expiry notices); the service
// centre and the value-added services are made when first shown, with the parameters as they are by then.
TEST_F(CorvaneDlgTest, ServiceAndValueAddedPagesAreMadeWhenFirstShown)
{
    // Loads the defaults before the window exists, so that the later change to msgURL shows which
    // value the lazily made page reads.
    LoadParamConfig(m_config);
    auto dialog = MakeWindow();
    ASSERT_NE(nullptr, dialog->Page(0));
    ASSERT_NE(nullptr, dialog->Page(1));
    EXPECT_EQ(nullptr, dialog->Page(2));
    EXPECT_EQ(nullptr, dialog->Page(3));
    EXPECT_EQ(nullptr, dialog->ServiceCentre());

    // msgURL is changed only after the window is made, pointing at the fixture's local service, to
    // prove that pages 2 and 3 read it when first shown.
    m_config.msgURL = m_service.BaseUrl() + "/corvane/servicecenter.html";
    // The page area leaves 2 pixels on each side, since the width is kWidth - 4, starts 105 pixels
    // down and ends 30 pixels above the bottom (kHeight - 105 - 30).
    const QRect place(2, 105, CCorvaneDlg::kWidth - 4, CCorvaneDlg::kHeight - 135);
    for (int page : { 2, 3 }) {
        SCOPED_TRACE(page);
        dialog->ShowPage(page);
        QWidget* made = dialog->Page(page);
        ASSERT_NE(nullptr, made);
        EXPECT_TRUE(made->isVisible());
        EXPECT_EQ(place, made->geometry());
        // The other lazily made page is either still unmade or hidden.
        EXPECT_FALSE(dialog->Page(page == 2 ? 3 : 2) && dialog->Page(page == 2 ? 3 : 2)->isVisible());
        dialog->ShowPage(0);
        EXPECT_FALSE(made->isVisible());
        dialog->ShowPage(page);
        EXPECT_EQ(made, dialog->Page(page)) << "made once";
    }
    CServerCenterDlg* centre = dialog->ServiceCentre();
    ASSERT_NE(nullptr, centre);
    EXPECT_FALSE(centre->ShowsOfflinePicture());
    // Waits for the load to finish before asking whether an error page was shown.
    ASSERT_TRUE(WaitUntil([&] { return !centre->View()->IsLoading(); }));
    EXPECT_FALSE(centre->View()->ShowsErrorPage());
    auto* services = dynamic_cast<CIncrementDlg*>(dialog->Page(3));
    ASSERT_NE(nullptr, services);
    EXPECT_EQ(services->CurrentView(), CIncrementDlg::VIEW_SELECTION);
}

// Start-up work runs in its order: the key watcher, the control and the certificates, the folders, the tray
// icon, the transfer database, the pages, then the environment check on its page.
TEST_F(CorvaneDlgTest, StartUpStepsRunInTheirOrder)
{
    // The window is created but not initialised yet, so onStep is in place before the first step
    // runs.
    auto dialog = std::make_unique<CCorvaneDlg>(m_config, m_services, std::vector<std::string> { "USBKey" });
    // Checks the window's state at each step: the tray icon must exist by the transfer database,
    // and pages 0 and 1 appear only by the environment check.
    m_services.onStep = [&](const std::string& step) {
        if (step == "transfer database") {
            EXPECT_NE(nullptr, dialog->TrayIcon()) << "the tray icon comes before";
        }
        const bool pagesMade = step == "environment check";
        EXPECT_EQ(pagesMade, dialog->Page(0) != nullptr) << step;
        EXPECT_EQ(pagesMade, dialog->Page(1) != nullptr) << step;
    };
    dialog->InitialiseWithoutStartupCheck();
    const std::vector<std::string> expected { "key watcher", "control", "error catalogue",
        "file certificates", "key certificates", "certificate folders", "transfer database",
        "environment check" };
    // The tray icon and the pages are not recorded steps; their position in the order is checked
    // by the callback above.
    EXPECT_EQ(expected, m_services.steps);
    EXPECT_EQ(1, dialog->CurrentPage());
}

TEST_F(CorvaneDlgTest, PageButtonsSwitchPages)
{
    auto dialog = MakeWindow();
    // Button ids 1000 to 1003 select pages 0 to 3; the clicks come out of order so that every page
    // is reached from a different one.
    const std::pair<int, int> clicks[] = { { 1001, 1 }, { 1003, 3 }, { 1002, 2 }, { 1000, 0 } };
    for (const auto& [button, page] : clicks) {
        dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, button);
        EXPECT_EQ(page, dialog->CurrentPage());
        EXPECT_TRUE(dialog->Page(page)->isVisible());
    }
}

// Page 3 always opens on the value-added selection; the buy page's back returns there through page 3.
TEST_F(CorvaneDlgTest, PrintPageOpensOnTheValueAddedSelection)
{
    auto dialog = MakeWindow();
    dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_PAGE_VOUCHERS);
    auto* services = dynamic_cast<CIncrementDlg*>(dialog->Page(3));
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->CurrentView(), CIncrementDlg::VIEW_SELECTION);
    services->ShowView(CIncrementDlg::VIEW_CLOUD);
    ASSERT_TRUE(WaitUntil([services] { return !services->CloudView()->Checking(); }));
    // With no certificate on the machine, the cloud view lands on its buy page (its page 1).
    ASSERT_EQ(services->CloudView()->CurrentPage(), 1); // no certificate: the buy page
    dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_PAGE_CERTIFICATES);
    // Leaving page 3 and coming back resets it to the selection view.
    dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_PAGE_VOUCHERS);
    EXPECT_EQ(services->CurrentView(), CIncrementDlg::VIEW_SELECTION);

    services->ShowView(CIncrementDlg::VIEW_CLOUD);
    ASSERT_TRUE(WaitUntil([services] { return !services->CloudView()->Checking(); }));
    dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_PAGE_CERTIFICATES);
    // The buy page's back button is pressed while the main window shows page 1; it must bring the
    // window back to page 3 on its selection view.
    services->CloudView()->BuyPage()->SendMessage(WM_SKINBUTTON_CLICK, 0, CYunpanBuy::kBackId);
    EXPECT_EQ(dialog->CurrentPage(), 3);
    EXPECT_TRUE(services->isVisible());
    EXPECT_EQ(services->CurrentView(), CIncrementDlg::VIEW_SELECTION);
}

TEST_F(CorvaneDlgTest, SecondStartRaisesTheFirstAndEnds)
{
    auto first = MakeWindow();
    ASSERT_TRUE(first->RegisterWindow());
    // The close button only hides the window; the registered window stays findable.
    first->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_CLOSE);
    ASSERT_FALSE(first->isVisible());

    // The real program, started a second time, finds the window and ends at once.
    platform::ChildProcess second;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The built program is started as a real second process with the offscreen platform set, so it
    // can run without a display.
    ASSERT_TRUE(second.Start(platform::JoinPath(m_binDir, "Corvane"), { "USBKey" }));
    std::optional<int> code;
    // WaitFor with a zero timeout only polls; the assignment inside the lambda keeps the exit code
    // once there is one.
    ASSERT_TRUE(WaitUntil([&] { return (code = second.WaitFor(std::chrono::milliseconds(0))).has_value(); }));
    EXPECT_EQ(0, *code);
    EXPECT_TRUE(WaitUntil([&] { return first->isVisible(); }));
    // The first window keeps its page; nothing of its start-up ran again.
    EXPECT_EQ(0, first->CurrentPage());
    EXPECT_EQ(1, m_services.keyWatcherStarts);
    // Only one window is registered, so the second process left no window behind.
    EXPECT_EQ(1u, platform::ListWindows().size());
}

TEST_F(CorvaneDlgTest, ActivateRunningInstanceAnswersWhetherOneRuns)
{
    // With no window registered there is nothing to activate, so the answer is false.
    EXPECT_FALSE(CCorvaneApp::ActivateRunningInstance());
    auto first = MakeWindow();
    ASSERT_TRUE(first->RegisterWindow());
    first->hide();
    EXPECT_TRUE(CCorvaneApp::ActivateRunningInstance());
    EXPECT_TRUE(WaitUntil([&] { return first->isVisible(); }));
}

TEST_F(CorvaneDlgTest, KeyNotificationWhileHiddenSwitchesToCertificatesAndStaysHidden)
{
    auto dialog = MakeWindow();
    ASSERT_TRUE(dialog->RegisterWindow());
    dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_CLOSE);
    const auto window = platform::FindWindowByTitle(CCorvaneDlg::kWindowTitle);
    ASSERT_TRUE(window);

    // The notification is posted through the platform, as the key watcher would send it, rather
    // than sent in-process.
    ASSERT_TRUE(platform::PostWindowMessage(*window, WM_USBKEY_NOTIFY, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return m_services.certificateRefreshes == 1; }));
    EXPECT_EQ(1, dialog->CurrentPage());
    EXPECT_FALSE(dialog->isVisible());

    dialog->ShowPage(2);
    ASSERT_TRUE(platform::PostWindowMessage(*window, WM_USBKEY_NOTIFY, 0, 1));
    ASSERT_TRUE(WaitUntil([&] { return m_services.certificateRefreshes == 2; }));
    // A notification while page 2 shows switches back to page 1; lParam 0 and 1 are both taken.
    EXPECT_EQ(1, dialog->CurrentPage());

    // Other values are ignored.
    dialog->ShowPage(2);
    // lParam 2 is neither value: no refresh and no page change.
    dialog->SendMessage(WM_USBKEY_NOTIFY, 0, 2);
    EXPECT_EQ(2, dialog->CurrentPage());
    EXPECT_EQ(2, m_services.certificateRefreshes);
    EXPECT_FALSE(dialog->isVisible());

    const std::string log = ReadFile(ProgramFile("corvane.log"));
    // The log must hold "USBKey In" and then "USBKey Out" after it, matching the 0 then 1
    // notifications.
    const std::size_t in = log.find("USBKey In\n");
    ASSERT_NE(std::string::npos, in);
    EXPECT_NE(std::string::npos, log.find("USBKey Out\n", in));
}

TEST_F(CorvaneDlgTest, OnlyTheKeyNotificationIsTakenFromOtherProcesses)
{
    auto dialog = MakeWindow();
    ASSERT_TRUE(dialog->RegisterWindow());
    const auto window = platform::FindWindowByTitle(CCorvaneDlg::kWindowTitle);
    ASSERT_TRUE(window);
    // The hook may be called off the test's thread, so the lines are collected under a lock.
    std::vector<std::string> debug;
    std::mutex debugLock;
    platform::SetDebugOutputHook([&](std::string_view text) {
        std::lock_guard guard(debugLock);
        debug.emplace_back(text);
    });
    struct Case {
        const char* name;
        unsigned message;
        long lParam;
    };
    const Case cases[] = {
        { "the close button", WM_SKINBUTTON_CLICK, CCorvaneDlg::ID_CLOSE },
        { "a tray click", WM_TRAY_CALLBACK, 0x201 },
        { "a message nobody defines", 0x12, 0 },
    };
    int refreshes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::PostWindowMessage(*window, c.message, 0, c.lParam));
        // Messages arrive in order: once the key notification is seen, the one before it was handled.
        ASSERT_TRUE(platform::PostWindowMessage(*window, WM_USBKEY_NOTIFY, 0, 0));
        // The refresh count is the marker: it rises only once the key notification posted after
        // the case has been handled.
        ASSERT_TRUE(WaitUntil([&] { return m_services.certificateRefreshes == refreshes + 1; }));
        ++refreshes;
        EXPECT_TRUE(dialog->isVisible());
        std::lock_guard guard(debugLock);
        ASSERT_FALSE(debug.empty());
        EXPECT_NE(debug.back().find("ignored"), std::string::npos) << debug.back();
    }
    // Clears the hook so that no later output writes into the vector after it is gone.
    platform::SetDebugOutputHook({});
}

TEST_F(CorvaneDlgTest, KeyMessageWhileAMessageBoxIsUpIsIgnored)
{
    auto dialog = MakeWindow();
    CTipDlg box(dialog.get());
    box.SetContent({ "提示", "消息", CTipDlg::BUTTON_FIRST, "确  认", "" });
    // The single shot fires inside the box's modal loop, so the key message arrives while the box
    // is up.
    QTimer::singleShot(0, &box, [&] {
        dialog->SendMessage(WM_USBKEY_NOTIFY, 0, 0);
        box.EndDialog(framework::IDOK);
    });
    // Page 2 is shown first so that a wrongly taken message would show up as a switch to page 1.
    dialog->ShowPage(2);
    EXPECT_EQ(framework::IDOK, box.DoModal());
    EXPECT_EQ(0, m_services.certificateRefreshes);
    EXPECT_EQ(2, dialog->CurrentPage());
    dialog->SendMessage(WM_USBKEY_NOTIFY, 0, 0);
    // Once the box is closed, the same message refreshes and switches to page 1.
    EXPECT_EQ(1, m_services.certificateRefreshes) << "with no box up the message is taken";
    EXPECT_EQ(1, dialog->CurrentPage());
}

TEST_F(CorvaneDlgTest, KeyMessageDuringTheStartUpWindowIsIgnored)
{
    auto dialog = std::make_unique<CCorvaneDlg>(m_config, m_services, std::vector<std::string> {});
    ASSERT_TRUE(dialog->RegisterWindow());
    // The start-up window waits for the parameters while the key watcher's message comes.
    m_service.SetFault(m_config.paramURL, { { "delay", "1500" }, { "times", "1" } });
    int refreshesDuringStartUp = -1;
    QTimer poll;
    // Every 20 ms, checks whether the start-up window is the active modal widget; the first time
    // it is, sends the key message once and records the count.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dynamic_cast<CStartUpDlg*>(QApplication::activeModalWidget()))
            return;
        poll.stop();
        dialog->SendMessage(WM_USBKEY_NOTIFY, 0, 0);
        refreshesDuringStartUp = m_services.certificateRefreshes;
    });
    poll.start(20);
    CTipScript noQuestions;
    ASSERT_TRUE(dialog->Initialise());
    // The value stays -1 if the poll never fired, so 0 shows that the message really came during
    // start-up and was dropped.
    EXPECT_EQ(0, refreshesDuringStartUp) << "the message came while the start-up window was up";
    EXPECT_EQ(0, m_services.certificateRefreshes);
    EXPECT_EQ(0, dialog->CurrentPage());
}

TEST_F(CorvaneDlgTest, KeyMessageRebuildsTheCertificatePageAndExitEndsItsDialog)
{
    // Runs a helper tool from the build folder and returns its exit code, or -1 when it cannot be
    // started.
    const auto run = [this](const std::string& tool, const std::vector<std::string>& arguments) {
        platform::ChildProcess child;
        return child.Start(platform::JoinPath(m_binDir, tool), arguments) ? child.Wait() : -1;
    };
    // Registers the control library so that the certificate page can read keys through it.
    ASSERT_EQ(0, run("comreg", { "/s", platform::JoinPath(m_binDir, "libCAControl.so") }));
    auto dialog = MakeWindow();
    auto* page = dynamic_cast<CCertifInfoDlg*>(dialog->Page(1));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(0, page->Table().Count());

    // A key with a certificate is inserted; the key watcher reports it.
    const std::string set = m_sandbox.Path("keyset");
    const std::string image = m_sandbox.Path("key.zfk");
    // Makes a certificate set for the tax id and name, provisions a key image with it and inserts
    // that key.
    ASSERT_EQ(0,
        run("cacert",
            { "--data", m_sandbox.Path("ca"), "--tax", "91350100MA8T2K4X1Q", "--name",
                "福州榕安软件科技有限公司", "--out", set }));
    ASSERT_EQ(0, run("zfkey", { "create", image }));
    ASSERT_EQ(0, run("zfkey", { "provision", image, set }));
    ASSERT_EQ(0, run("zfkey", { "insert", image }));
    dialog->SendMessage(WM_USBKEY_NOTIFY, 0, 0);
    ASSERT_EQ(1, page->Table().Count()) << "the list is read again from the control";
    EXPECT_EQ("91350100MA8T2K4X1Q", page->Table().Rows()[0].taxId);
    // After the rebuild the single row is selected and the window is on the certificate page.
    EXPECT_EQ(0, page->Selection());
    EXPECT_EQ(1, dialog->CurrentPage());

    // The tray's exit while the download dialog is open: the dialog ends first, then the run.
    bool downloadOpen = false;
    QTimer poll;
    // Waits until the download dialog is the active modal widget, then sends the tray's exit
    // command from inside it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dynamic_cast<CCertDown*>(QApplication::activeModalWidget()))
            return;
        poll.stop();
        downloadOpen = true;
        dialog->OnCommand(CCorvaneDlg::ID_TRAY_EXIT);
    });
    poll.start(20);
    // The download button is pressed from the event loop, so the dialog opens inside Run.
    QTimer::singleShot(0, page, [page] { page->OnButton(CCertifInfoDlg::ID_DOWNLOAD); });
    EXPECT_EQ(0, dialog->Run());
    EXPECT_TRUE(downloadOpen);
    // Exit ended the open dialog before Run returned: no modal widget is left and the certificate
    // windows were ended once.
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    EXPECT_EQ(1, m_services.certificateWindowsEnded);
}

TEST_F(CorvaneDlgTest, TrayLeftClickTogglesTheWindow)
{
    auto dialog = MakeWindow();
    dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_CLOSE);
    EXPECT_FALSE(dialog->isVisible());
    // The tray icon stays after the window is hidden, unless the system has no tray.
    EXPECT_TRUE(dialog->TrayIcon()->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable());

    dialog->SendMessage(WM_TRAY_CALLBACK, CCorvaneDlg::kTrayIconId, CCorvaneDlg::kLeftButtonDown);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->VisibleFlag());

    // A second left click hides the window again, and VisibleFlag follows it.
    dialog->SendMessage(WM_TRAY_CALLBACK, CCorvaneDlg::kTrayIconId, CCorvaneDlg::kLeftButtonDown);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->VisibleFlag());
}

TEST_F(CorvaneDlgTest, TrayMenuCheckMarkFollowsRunAtLogon)
{
    auto dialog = MakeWindow();
    const CSysInfo sysInfo;
    for (bool on : { true, false }) {
        // Sets run-at-logon directly, then opens the tray menu to see whether the check mark
        // matches.
        ASSERT_EQ(0, sysInfo.SetRunAtLogon(on));
        dialog->SendMessage(WM_TRAY_CALLBACK, CCorvaneDlg::kTrayIconId, CCorvaneDlg::kRightButtonDown);
        QAction* toggle = TrayAction(*dialog, CCorvaneDlg::ID_TRAY_RUN_AT_LOGON);
        ASSERT_NE(nullptr, toggle);
        EXPECT_EQ(QStringLiteral("开机自启动"), toggle->text());
        EXPECT_EQ(on, toggle->isChecked());
        // Hides the menu so that each pass opens it afresh.
        dialog->TrayMenu()->hide();
    }
    // The command toggles the entry.
    dialog->OnCommand(CCorvaneDlg::ID_TRAY_RUN_AT_LOGON);
    // IsRunAtLogon answers 1 or 0; each command flips it.
    EXPECT_EQ(1, sysInfo.IsRunAtLogon());
    dialog->OnCommand(CCorvaneDlg::ID_TRAY_RUN_AT_LOGON);
    EXPECT_EQ(0, sysInfo.IsRunAtLogon());
}

TEST_F(CorvaneDlgTest, TrayCommandsShowCheckAndExit)
{
    auto dialog = MakeWindow({ "USBKey" });
    dialog->hide();
    dialog->OnCommand(CCorvaneDlg::ID_TRAY_ENVCHECK);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(0, dialog->CurrentPage());
    // Page 0 is shown and a second environment check runs, the first having run at initialisation.
    EXPECT_EQ(2, m_services.environmentChecks);

    dialog->hide();
    dialog->OnCommand(CCorvaneDlg::ID_TRAY_SHOW);
    EXPECT_TRUE(dialog->isVisible());

    int result = -1;
    // Exit is sent from inside Run's loop; Run then returns 0, the certificate windows are ended
    // and the tray icon is hidden.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->OnCommand(CCorvaneDlg::ID_TRAY_EXIT); });
    result = dialog->Run();
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, m_services.certificateWindowsEnded);
    EXPECT_FALSE(dialog->TrayIcon()->isVisible());
}

TEST_F(CorvaneDlgTest, KeyboardAndSystemCloseDoNotEndTheRun)
{
    auto dialog = MakeWindow();
    bool stillRunning = false;
    // Escape, Return, the close button and the system's close all run inside Run; only EndDialog
    // ends it, with its value 7.
    QTimer::singleShot(0, dialog.get(), [&] {
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        dialog->SendMessage(WM_SKINBUTTON_CLICK, 0, CCorvaneDlg::ID_CLOSE);
        dialog->show();
        dialog->close(); // the system's close request: hides, removes the tray icon
        stillRunning = true;
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->TrayIcon()->isVisible());
        dialog->EndDialog(7);
    });
    EXPECT_EQ(7, dialog->Run());
    EXPECT_TRUE(stillRunning);
}

TEST_F(CorvaneDlgTest, ServiceCentreShowsThePageOrTheOfflinePicture)
{
    LoadParamConfig(m_config);
    m_config.msgURL = m_service.BaseUrl() + "/corvane/servicecenter.html";
    {
        auto dialog = MakeWindow();
        dialog->ShowPage(2);
        CServerCenterDlg* centre = dialog->ServiceCentre();
        EXPECT_FALSE(centre->ShowsOfflinePicture());
        ASSERT_TRUE(WaitUntil([&] { return !centre->View()->IsLoading(); }));
        EXPECT_FALSE(centre->View()->ShowsErrorPage());
        EXPECT_FALSE(centre->View()->toPlainText().isEmpty());
    }
    // With an empty msgURL the centre shows the offline picture and hides its view.
    m_config.msgURL.clear();
    auto dialog = MakeWindow();
    dialog->ShowPage(2);
    EXPECT_TRUE(dialog->ServiceCentre()->ShowsOfflinePicture());
    EXPECT_FALSE(dialog->ServiceCentre()->View()->isVisible());
}

TEST_F(CorvaneDlgTest, WithoutServiceTheMainWindowOpensOffline)
{
    // With the service stopped, initialisation must still succeed on page 0 without asking
    // anything, with the service centre offline.
    m_service.Stop();
    auto dialog = std::make_unique<CCorvaneDlg>(m_config, m_services, std::vector<std::string> {});
    CTipScript noQuestions;
    ASSERT_TRUE(dialog->Initialise());
    EXPECT_TRUE(noQuestions.Records().empty());
    EXPECT_EQ(0, dialog->CurrentPage());
    dialog->ShowPage(2);
    EXPECT_TRUE(dialog->ServiceCentre()->ShowsOfflinePicture());
    const std::string log = ReadFile(ProgramFile("corvane.log"));
    EXPECT_NE(std::string::npos, log.find("版本" + dialog->Version() + "启动"));
    // The log holds the start line with the version and the line for the failed parameter fetch.
    EXPECT_NE(std::string::npos, log.find("从服务器获取配置参数失败"));
}

} // namespace
} // namespace shell::tests
