// The guide's window offscreen against the CA control stand-in and the CA service stand-in: the opening,
// the search and its two ends, the imports, the manual page, the download page and the two ways out.
#include "guide/PelloraDlg.h"

#include "BareSet.h"

#include "certs/CertFolders.h"
#include "certs/ErrorCatalogue.h"
#include "controls/HyperLinker.h"
#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "framework/ShellOpen.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "guide/DownCertifDlg.h"
#include "guide/GuideCertList.h"
#include "guide/GuideStep2Dlg.h"
#include "guide/ImportCompleteDlg.h"
#include "guide/ManImportDlg.h"
#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/com/ServerLibrary.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using framework::FromQt;
using framework::ToQt;

constexpr const char* kNvca = "ServYou/EPPortal_GS3.0/CA/NVCA";
constexpr const char* kTaxId = "91350100MA8T2K4X1Q"; // a demo taxpayer of the service, code A8K3M9Q2
constexpr const char* kDownCode = "A8K3M9Q2";

// Sends a left press and then a release at `at` synchronously, through sendEvent. The release
// reports no held buttons. The ASSERT inside returns only from Click, so the calling test goes on
// after a null widget.
void Click(QWidget* widget, QPoint at = QPoint(5, 5))
{
    ASSERT_NE(widget, nullptr);
    for (auto [type, held] : { std::pair { QEvent::MouseButtonPress, Qt::LeftButton },
             std::pair { QEvent::MouseButtonRelease, Qt::NoButton } }) {
        QMouseEvent event(
            type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Processes events until `done` holds or ten seconds passed.
bool WaitUntil(const std::function<bool()>& done)
{
    // Events are processed for up to 20 ms per round. done is checked once more after ten seconds,
    // so a condition met in the last round still counts.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class PelloraDlgTest : public ::testing::Test {
protected:
    // The service must run before anything else. The program folder points into the sandbox,
    // resources come from the real binary folder, and the control library is registered before any
    // window opens.
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Running()) << "caservice did not start";
        platform::OverrideProgramDir(m_sandbox.MakeDir("program"));
        framework::OverrideResourceDir(platform::JoinPath(m_binDir, "resources"));
        // The control's install folder under the system root is created before registration runs.
        platform::MakeDirs(platform::UnderSysRoot("/opt/NorvaleControlNew"));
        com::RegistrationRequest request;
        request.path = platform::JoinPath(m_binDir, "libCAControl.so");
        ASSERT_EQ(com::RunRegistration(request).stage, com::RegistrationStage::DONE);
        // Shell opens are recorded instead of performed and always report success, so tests can
        // compare m_opened.
        framework::SetShellOpenHook([this](const std::string& target) {
            m_opened.push_back(target);
            return true;
        });
        framework::SetSystemDialogs(&m_dialogs);
        // The deployment points downloads at this service's host and port. The three sites are
        // fixed texts that the tests compare against.
        m_deployment.service.serverName = m_service.Host();
        m_deployment.service.serverPort = std::to_string(m_service.Port());
        m_deployment.service.certdown = DefaultParamValue("certdown");
        m_deployment.caSite = "http://ca.test";
        m_deployment.controlPackage = "http://ca.test/pkg.zip";
        m_deployment.taxSite = "http://tax.test";
    }

    void TearDown() override
    {
        // Teardown undoes the hooks and overrides in the reverse order of SetUp.
        framework::SetSystemDialogs(nullptr);
        framework::SetShellOpenHook({});
        framework::OverrideResourceDir("");
        platform::OverrideProgramDir("");
    }

    std::unique_ptr<CPelloraDlg> Open()
    {
        // The window is shown so that isVisible checks on its pages and buttons hold.
        auto window = std::make_unique<CPelloraDlg>(m_deployment);
        window->show();
        return window;
    }

    static std::string Sys(const std::string& relative) { return platform::UnderSysRoot("/" + relative); }

    // A set issued by the service's demo CA into `folder`.
    void Issue(const std::string& folder, const std::string& taxId, const std::string& name)
    {
        // cacert uses the same "ca" data folder as the service, so the sets it writes come from
        // the demo CA that the service also uses. Its output and errors share one file, which is
        // printed when the exit code is not 0.
        platform::ChildProcess cacert;
        ASSERT_TRUE(cacert.Start(platform::JoinPath(m_binDir, "cacert"),
            { "--data", m_sandbox.Path("ca"), "--tax", taxId, "--name", name, "--out", folder },
            { .outputFile = m_sandbox.Path("cacert.out"), .errorFile = m_sandbox.Path("cacert.out") }));
        ASSERT_EQ(cacert.Wait(), 0) << platform::ReadWholeFile(m_sandbox.Path("cacert.out")).value_or("");
    }

    // The control stand-in keeps each file certificate in a folder named by its tax number.
    static bool ControlHolds(const std::string& taxId)
    {
        // The check is only that a set folder named by the tax number exists under AppDataDir.
        return certs::IsCertificateSet(platform::JoinPath(platform::AppDataDir(), taxId));
    }

    static void SearchFromWelcome(CPelloraDlg& window)
    {
        // The main button on the welcome page starts the search. It stays hidden until SearchDone,
        // then the helper waits up to ten seconds.
        Click(window.MainButton());
        ASSERT_EQ(window.CurrentPage(), CPelloraDlg::PAGE_SEARCH);
        EXPECT_FALSE(window.MainButton()->isVisible()) << "no button while the search runs";
        ASSERT_TRUE(WaitUntil([&] { return window.SearchPage()->SearchDone(); }));
    }

    static void Type(CDownCertifDlg& page, int id, const std::string& text)
    {
        // keyClicks types character by character, so the field's check runs after each key as it
        // would while typing.
        QTest::keyClicks(page.Edit(id), ToQt(text));
    }

    static std::string TypedCheckCode(const CDownCertifDlg& page)
    {
        // The shown code has spaces between its digits, as "  1 2 3 4" in the text tests; only the
        // digits can be typed.
        std::string code = page.CheckCode();
        std::erase(code, ' ');
        return code;
    }

    // Members are initialised before SetUp runs, so this captures the real program folder before
    // SetUp points ProgramDir into the sandbox.
    std::string m_binDir = platform::ProgramDir();
    platform::testsupport::Sandbox m_sandbox;
    // The service is declared after m_sandbox, so its data path exists when it is built.
    caservice::testsupport::CaServiceProcess m_service { m_sandbox.Path("ca") };
    framework::ScriptedSystemDialogs m_dialogs;
    guide::GuideDeployment m_deployment;
    std::vector<std::string> m_opened;
};

TEST_F(PelloraDlgTest, OpensOnTheWelcomePageWithTheControlAndTheCatalogue)
{
    auto window = Open();
    // All pages share one geometry, and only page 1 is visible at first.
    EXPECT_EQ(window->size(), QSize(606, 466));
    EXPECT_EQ(window->windowTitle(), ToQt("NorvaleVelmoraCA证书助手"));
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_WELCOME);
    for (int page = 1; page <= CPelloraDlg::kPageCount; ++page) {
        ASSERT_NE(window->Page(page), nullptr);
        EXPECT_EQ(window->Page(page)->isVisible(), page == 1) << page;
        EXPECT_EQ(window->Page(page)->geometry(), QRect(4, 36, 598, 370)) << page;
    }
    EXPECT_EQ(window->MainButton()->Text(), ToQt("下一步"));
    EXPECT_FALSE(window->SecondButton()->isVisible());
    EXPECT_EQ(window->ControlVersion(), "2.1.0.1") << "the control stand-in answered GetVersion";

    auto* site = window->Item<CHyperLinker>(CPelloraDlg::ID_SITE_LINK);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->Target(), "http://ca.test");

    // The catalogue must hold 25 error keys. Entries 3 and 5 carry the deployment's CA site and
    // control package link.
    const std::string catalogue = certs::ErrorCataloguePath(64);
    EXPECT_EQ(platform::ReadIniKeys(catalogue, "error").size(), 25u);
    EXPECT_NE(
        platform::ReadIniValue(catalogue, "error", "3").value_or("").find("请尽快到http://ca.test办理新证书"),
        std::string::npos);
    EXPECT_NE(
        platform::ReadIniValue(catalogue, "error", "5").value_or("").find("网址：http://ca.test/pkg.zip。"),
        std::string::npos);
}

TEST_F(PelloraDlgTest, NoCertificateFoldersAnywhereLeadToPage4WithoutAClick)
{
    auto window = Open();
    SearchFromWelcome(*window);
    // With nothing found the window moves to the nothing-found page by itself, and the main button
    // returns.
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentPage() == CPelloraDlg::PAGE_NOTHING_FOUND; }));
    EXPECT_EQ(window->SearchPage()->Status(), ToQt("自动搜索完成,搜索到0张证书!"));
    EXPECT_EQ(window->MainButton()->Text(), ToQt("下一步"));
    EXPECT_TRUE(window->MainButton()->isVisible());
    Click(window->MainButton());
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_MANUAL);
}

TEST_F(PelloraDlgTest, ASetDirectlyInTheNvcaFolderIsFoundAndImported)
{
    Issue(Sys(kNvca), "91350100NVCA00001", "榕城直放证书有限公司");
    auto window = Open();
    SearchFromWelcome(*window);
    // A hit keeps the window on the search page, with the list and the import button shown.
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_SEARCH);
    EXPECT_EQ(window->SearchPage()->Status(), ToQt("自动搜索完成,搜索到1张证书!"));
    CGuideCertList* list = window->SearchPage()->List();
    ASSERT_EQ(list->GetItemCount(), 1);
    // Column 1 holds the tax number and column 2 the company name, each behind its label.
    EXPECT_EQ(list->GetItemText(0, 1), ToQt("企业税号:91350100NVCA00001"));
    EXPECT_EQ(list->GetItemText(0, 2), ToQt("企业名称:榕城直放证书有限公司"));
    EXPECT_TRUE(list->IsChecked(0));
    ASSERT_TRUE(window->MainButton()->isVisible());
    EXPECT_EQ(window->MainButton()->Text(), ToQt("确认导入"));

    Click(window->MainButton());
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_IMPORTED);
    EXPECT_TRUE(ControlHolds("91350100NVCA00001"));
    EXPECT_FALSE(platform::DirExists(certs::OldCertDir())) << "no copy into oldcert";
}

TEST_F(PelloraDlgTest, TheSameSetUnderTwoPathsIsOfferedTwiceAndOnlyCheckedRowsAreImported)
{
    Issue(Sys(std::string(kNvca) + "/first"), "91350100TWICE0001", "两处存放有限公司");
    // The copy makes the same set appear under two subfolders, and both rows are offered.
    std::filesystem::copy(Sys(std::string(kNvca) + "/first"), Sys(std::string(kNvca) + "/second"));
    Issue(Sys("fakepath"), "91350100FAKE00001", "假路径有限公司");
    auto window = Open();
    SearchFromWelcome(*window);
    CGuideCertList* list = window->SearchPage()->List();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 1), ToQt("企业税号:91350100FAKE00001")) << "the fake path comes first";
    EXPECT_EQ(list->GetItemText(1, 1), ToQt("企业税号:91350100TWICE0001"));
    EXPECT_EQ(list->GetItemText(2, 1), ToQt("企业税号:91350100TWICE0001"));

    // A click on the first row's box unchecks it.
    Click(list, list->CellRect(0, CGuideCertList::kCheckColumn).center());
    EXPECT_FALSE(list->IsChecked(0));
    Click(window->MainButton());
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_IMPORTED);
    EXPECT_FALSE(ControlHolds("91350100FAKE00001"));
    EXPECT_TRUE(ControlHolds("91350100TWICE0001"));
}

TEST_F(PelloraDlgTest, ADownloadLeadsToPage3AndFinishWithTheBoxOpensTheTaxPage)
{
    auto window = Open();
    SearchFromWelcome(*window);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentPage() == CPelloraDlg::PAGE_NOTHING_FOUND; }));
    // From the nothing-found page the main button leads to the manual page, and its second button
    // leads to the download page.
    Click(window->MainButton());
    ASSERT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_MANUAL);
    EXPECT_EQ(window->MainButton()->Text(), ToQt("确认导入"));
    ASSERT_TRUE(window->SecondButton()->isVisible());
    EXPECT_EQ(window->SecondButton()->Text(), ToQt("没有证书文件"));
    Click(window->SecondButton());
    ASSERT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_DOWNLOAD);
    EXPECT_EQ(window->MainButton()->Text(), ToQt("下载证书"));
    EXPECT_EQ(window->SecondButton()->Text(), ToQt("没有申请证书"));

    CDownCertifDlg& page = *window->DownloadPage();
    Type(page, CDownCertifDlg::ID_TAX, kTaxId);
    Type(page, CDownCertifDlg::ID_CODE, kDownCode);
    // The check code is read from the page, not guessed, so the download can pass its check.
    Type(page, CDownCertifDlg::ID_CHECK, TypedCheckCode(page));
    EXPECT_EQ(page.Message(), QString());
    Click(window->MainButton());
    ASSERT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_IMPORTED) << FromQt(page.Message());

    EXPECT_TRUE(ControlHolds(kTaxId));
    // After a success the archive stays in the program folder under the tax number, and the
    // unpacked set files are removed.
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(platform::ProgramDir(), kTaxId)))
        << "the archive stays";
    for (const char* name : certs::kCertSetFiles)
        EXPECT_FALSE(platform::FileExists(platform::JoinPath(platform::ProgramDir(), name))) << name;

    ASSERT_TRUE(window->ImportedPage()->LoginChecked()) << "initially checked";
    EXPECT_EQ(window->MainButton()->Text(), ToQt("完成"));
    // Finishing with the login box checked opens the tax site once, ends with IDOK and hides the
    // window.
    Click(window->MainButton());
    EXPECT_EQ(m_opened, std::vector<std::string> { "http://tax.test" });
    EXPECT_EQ(window->result(), framework::IDOK);
    EXPECT_FALSE(window->isVisible()) << "the guide ended";
}

TEST_F(PelloraDlgTest, FinishWithoutTheBoxOpensNothing)
{
    auto window = Open();
    // ShowPage jumps straight to a page without any search.
    window->ShowPage(CPelloraDlg::PAGE_IMPORTED);
    auto* box = window->ImportedPage()->Item<CMyCheckBox>(CImportCompleteDlg::ID_LOGIN_CHECK);
    Click(box);
    EXPECT_FALSE(window->ImportedPage()->LoginChecked());
    Click(window->MainButton());
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PelloraDlgTest, AWrongDownloadCodeShowsItsTextAndKeepsTheCheckCode)
{
    auto window = Open();
    window->ShowPage(CPelloraDlg::PAGE_DOWNLOAD);
    CDownCertifDlg& page = *window->DownloadPage();
    // The code is kept to show that a failed download does not redraw it.
    const std::string code = page.CheckCode();
    Type(page, CDownCertifDlg::ID_TAX, kTaxId);
    Type(page, CDownCertifDlg::ID_CODE, "WRONG123");
    Type(page, CDownCertifDlg::ID_CHECK, TypedCheckCode(page));
    Click(window->MainButton());
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_DOWNLOAD);
    EXPECT_EQ(page.Message(), ToQt("证书下载失败，请确保网络正常且税号和下载码输入正确!"));
    EXPECT_EQ(page.CheckCode(), code) << "only \"换一张\" draws a new check code";
    EXPECT_FALSE(ControlHolds(kTaxId));

    // "换一张" draws another; four random digits may repeat, so a few tries.
    for (int i = 0; i < 5 && page.CheckCode() == code; ++i)
        Click(page.GetDlgItem(CDownCertifDlg::ID_NEW_CODE));
    EXPECT_NE(page.CheckCode(), code);
    // The picture control shows the current code as its text.
    EXPECT_EQ(page.Item<CMyStatic>(CDownCertifDlg::ID_CHECK_PICTURE)->Text(), ToQt(page.CheckCode()));
}

TEST_F(PelloraDlgTest, FieldsAreCheckedWhileTypedAndTheButtonRepeatsTheEmptinessTests)
{
    auto window = Open();
    window->ShowPage(CPelloraDlg::PAGE_DOWNLOAD);
    CDownCertifDlg& page = *window->DownloadPage();
    // The trailing space brings up the space text; five backspaces empty the field and bring up
    // the emptiness text.
    Type(page, CDownCertifDlg::ID_TAX, "9135 ");
    EXPECT_EQ(page.Message(), ToQt("单位税号中不能包含空格！"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(page.Edit(CDownCertifDlg::ID_TAX), Qt::Key_Backspace);
    EXPECT_EQ(page.Message(), ToQt("单位税号不能为空！"));
    Type(page, CDownCertifDlg::ID_TAX, kTaxId);
    EXPECT_EQ(page.Message(), QString());

    Click(window->MainButton());
    // The button finds the download code empty; its text ends in an ASCII mark, unlike the
    // field's.
    EXPECT_EQ(page.Message(), ToQt("下载码不能为空!"));
    Type(page, CDownCertifDlg::ID_CODE, "A B");
    EXPECT_EQ(page.Message(), ToQt("下载码中不能包含空格！"));
    Click(window->MainButton());
    // "A B" shows the field's space text, but the button moves on to the empty check code.
    EXPECT_EQ(page.Message(), ToQt("验证码不能为空!")) << "the button does not repeat the space test";

    Type(page, CDownCertifDlg::ID_CHECK, "a9x");
    // Non-digits are dropped as typed. The check code field takes at most 4 characters, and the
    // tax and code fields 20 each.
    EXPECT_EQ(page.Edit(CDownCertifDlg::ID_CHECK)->text(), QStringLiteral("9")) << "digits only";
    EXPECT_EQ(page.Message(), ToQt("验证码输入错误!"));
    Type(page, CDownCertifDlg::ID_CHECK, "12345");
    EXPECT_EQ(page.Edit(CDownCertifDlg::ID_CHECK)->text().size(), 4);
    EXPECT_EQ(page.Edit(CDownCertifDlg::ID_TAX)->maxLength(), 20);
    EXPECT_EQ(page.Edit(CDownCertifDlg::ID_CODE)->maxLength(), 20);
}

TEST_F(PelloraDlgTest, The513thFolderOnTheManualPageIsRefusedWithBothMessages)
{
    for (int i = 0; i < 513; ++i)
        guide::tests::WriteBareSet(m_sandbox.Path("sets/" + std::to_string(i)));
    auto window = Open();
    window->ShowPage(CPelloraDlg::PAGE_MANUAL);
    CManImportDlg& page = *window->ManualPage();
    // Each add goes through the scripted file dialog: the queued answer is returned when the
    // choose button is clicked.
    auto chooseAndAdd = [&](int set) {
        m_dialogs.PushAnswer({ m_sandbox.Path("sets/" + std::to_string(set) + "/EncCert.cer") });
        Click(page.GetDlgItem(CManImportDlg::ID_CHOOSE));
        Click(page.GetDlgItem(CManImportDlg::ID_ADD));
    };
    chooseAndAdd(0);
    EXPECT_EQ(page.SecondLine(), ToQt("证书添加成功！"));
    ASSERT_EQ(m_dialogs.Requests().size(), 1u);
    // The first request's filter is checked; only *.cer files are offered.
    EXPECT_EQ(m_dialogs.Requests()[0].request.filter, "证书文件 (*.cer)");
    // The other 511 sets are chosen and added by calling the page's handlers directly, with no
    // dialog answers queued.
    for (int set = 1; set < 512; ++set) {
        page.OnChosenFile(m_sandbox.Path("sets/" + std::to_string(set) + "/EncCert.cer"));
        page.OnAdd();
    }
    EXPECT_EQ(page.List()->GetItemCount(), 512);

    chooseAndAdd(512);
    EXPECT_EQ(page.FirstLine(), ToQt("证书助手最多可管理512张证书！"));
    EXPECT_EQ(page.SecondLine(), ToQt("您已经添加了512张证书！"));
    EXPECT_EQ(page.List()->GetItemCount(), 512);
    // The page's list and its choices both stop at 512 rows.
    EXPECT_EQ(page.Choices().Rows().size(), 512u);
}

TEST_F(PelloraDlgTest, TheManualPageImportsOnlyWithACheckedRow)
{
    const std::string set = Sys("home/chosen");
    Issue(set, "91350100HAND00001", "手工导入有限公司");
    auto window = Open();
    window->ShowPage(CPelloraDlg::PAGE_MANUAL);
    CManImportDlg& page = *window->ManualPage();
    // With nothing added, the main button stays on the manual page and shows the not-yet-added
    // line.
    Click(window->MainButton());
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_MANUAL);
    EXPECT_EQ(page.FirstLine(), ToQt("尚未将证书添加至导入列表"));

    // A key file is chosen, which still selects its set folder.
    m_dialogs.PushAnswer({ platform::JoinPath(set, "SignPriKey.key") });
    Click(page.GetDlgItem(CManImportDlg::ID_CHOOSE));
    EXPECT_EQ(page.FirstLine(), ToQt("选择的证书如下："));
    Click(page.GetDlgItem(CManImportDlg::ID_ADD));
    EXPECT_EQ(page.FirstLine(), ToQt("企业税号：91350100HAND00001 企业名称：手工导入有限公司"));
    CGuideCertList* list = page.List();
    // Unchecking the only row makes confirm show its two lines and stay on the manual page.
    Click(list, list->CellRect(0, CGuideCertList::kCheckColumn).center());
    Click(window->MainButton());
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_MANUAL);
    EXPECT_EQ(page.FirstLine(), ToQt("您未勾选任何证书！"));
    EXPECT_EQ(page.SecondLine(), ToQt("如果没有要导入的证书请点击没有证书文件按钮。"));

    // Checking the row again lets the import run, and the window moves to the imported page.
    Click(list, list->CellRect(0, CGuideCertList::kCheckColumn).center());
    Click(window->MainButton());
    EXPECT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_IMPORTED);
    EXPECT_TRUE(ControlHolds("91350100HAND00001"));
}

TEST_F(PelloraDlgTest, Page7OpensTheCaSiteAndTheCloseButtonEndsAnyPage)
{
    auto window = Open();
    window->ShowPage(CPelloraDlg::PAGE_DOWNLOAD);
    // The download page's second button leads to page 7, where only the main button shows.
    Click(window->SecondButton());
    ASSERT_EQ(window->CurrentPage(), CPelloraDlg::PAGE_NO_CERTIFICATE);
    EXPECT_FALSE(window->SecondButton()->isVisible());
    EXPECT_EQ(window->MainButton()->Text(), ToQt("完成"));
    Click(window->MainButton());
    // Finish on page 7 opens the CA site and ends with IDOK.
    EXPECT_EQ(m_opened, std::vector<std::string> { "http://ca.test" });
    EXPECT_EQ(window->result(), framework::IDOK);

    // The close button ends the guide with IDCANCEL from the welcome page and from the manual page
    // alike.
    for (int page : { CPelloraDlg::PAGE_WELCOME, CPelloraDlg::PAGE_MANUAL }) {
        auto another = Open();
        another->ShowPage(page);
        Click(another->GetDlgItem(CPelloraDlg::ID_CLOSE));
        EXPECT_EQ(another->result(), framework::IDCANCEL) << page;
        EXPECT_FALSE(another->isVisible()) << page;
    }
}

} // namespace
