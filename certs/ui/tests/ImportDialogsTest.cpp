// The three import dialogs: the search over a prepared tree with its status and stop, the close button's
// wait, the manual choice with the folder auto-fill, and the result list's import with its boxes.
#include "CertUiFixture.h"
#include "certs/CertImportTips.h"
#include "certs/tests/FakeControl.h"
#include "certs/ui/CertifSResultDlg.h"
#include "certs/ui/ImportCertifDlg.h"
#include "certs/ui/ImportOldCertifDlg.h"
#include "certs/ui/OpenCertDialogs.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "framework/QtText.h"
#include "platform/FileIo.h"

#include <QTest>

#include <gtest/gtest.h>

namespace certs::uitest {
namespace {

using framework::IDCANCEL;
using framework::IDOK;
using framework::WM_LIST_CELL_CLICK;
using framework::WM_SKINBUTTON_CLICK;

// Adds helpers for the search, manual-choice and result dialogs. Search dialogs share m_open and
// m_manualRows, which outlive any one dialog, so manual rows carry over from one search to the
// next.
class ImportDialogsTest : public CertUiFixture {
protected:
    // Builds a path below the system root, which is where the search walks.
    static std::string Sys(const std::string& relative)
    {
        return platform::JoinPath(platform::SysRoot(), relative);
    }
    // The service's set of a new holder, written into a folder below the system root.
    void SetOnDisk(const std::string& relative, const std::string& taxId, const std::string& name)
    {
        // Registers the holder at the service first, then has cacert write that holder's set into
        // the folder.
        Holder(taxId, name);
        ASSERT_EQ(
            RunTool("cacert",
                { "--data", m_sandbox.Path("ca"), "--tax", taxId, "--name", name, "--out", Sys(relative) }),
            0);
    }
    // Enough folders that a search takes a while.
    static void ManyFolders(int count)
    {
        // Groups 50 folders under each parent: i = 120 gives wide/d2/e120, so 300 folders fill d0
        // to d5.
        for (int i = 0; i < count; ++i)
            platform::MakeDirs(Sys("wide/d" + std::to_string(i / 50) + "/e" + std::to_string(i)));
    }
    std::unique_ptr<CImportOldCertifDlg> MakeSearch(CertFacade& facade)
    {
        auto dialog = std::make_unique<CImportOldCertifDlg>(nullptr, facade, m_open, m_manualRows);
        dialog->show();
        return dialog;
    }
    static std::string ButtonText(const CDialogBase& dialog, int id)
    {
        return framework::FromQt(dialog.Item<CStaticButton>(id)->Text());
    }
    static std::vector<std::string> TaxIds(const CCertifSResultDlg& results)
    {
        std::vector<std::string> taxIds;
        for (const CertSetRow& row : results.Rows())
            taxIds.push_back(row.taxId);
        return taxIds;
    }

    COpenCertDialogs m_open;
    std::vector<CertSetRow> m_manualRows;
};

TEST_F(ImportDialogsTest, SearchFindsTheSetsAndImportsTheChecked)
{
    // Three sets are prepared: one in the NVCA folder, one deep in an unrelated tree, and a copy
    // of a set that is already installed.
    SetOnDisk("ServYou/EPPortal_GS3.0/CA/NVCA/nvca-set", "91350100UISRCH01X", "搜索一有限公司");
    SetOnDisk("media/disk2/archive/2019/certs/deep/set", "91350100UISRCH02X", "搜索二有限公司");
    InstallFileCert("91350100UISRCH03X", "已安装有限公司");
    SetOnDisk("data/installed-copy", "91350100UISRCH03X", "已安装有限公司");
    LoadList();

    auto search = MakeSearch(m_facade);
    EXPECT_EQ(search->StatusText(), QStringLiteral("点击自动搜索证书将动态显示当前的搜索路径"));
    std::vector<std::string> rows;
    // The poll checks that every row starts checked, scripts OK for the result box, and imports
    // all rows.
    WhenModal<CCertifSResultDlg>([&](CCertifSResultDlg& results) {
        rows = TaxIds(results);
        for (const CertSetRow& row : results.Rows())
            EXPECT_TRUE(row.checked) << "all rows start checked";
        m_tips.PushAnswer(IDOK);
        results.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertifSResultDlg::ID_IMPORT);
    });
    // The click returns at once because the walk runs on a worker. The dialog is already in its
    // searching state: the button shows the stop text and manual choice is disabled.
    search->SendMessage(WM_SKINBUTTON_CLICK, 0, CImportOldCertifDlg::ID_SEARCH);
    EXPECT_TRUE(search->Searching());
    EXPECT_EQ(ButtonText(*search, CImportOldCertifDlg::ID_SEARCH), "停止搜索证书");
    EXPECT_FALSE(search->GetDlgItem(CImportOldCertifDlg::ID_MANUAL)->isEnabled());
    // WaitUntil processes events, so the worker's progress and the result list can run.
    ASSERT_TRUE(WaitUntil([&] { return search->result() == IDOK; }))
        << "a successful import ends the search with OK";

    EXPECT_EQ(rows, (std::vector<std::string> { "91350100UISRCH01X", "91350100UISRCH02X" }))
        << "the NVCA set first, then the walk; the installed set is not offered";
    EXPECT_EQ(search->StatusText(), QStringLiteral("自动搜索结束。"));
    EXPECT_EQ(ButtonText(*search, CImportOldCertifDlg::ID_SEARCH), "自动搜索证书");
    EXPECT_TRUE(search->GetDlgItem(CImportOldCertifDlg::ID_MANUAL)->isEnabled());
    // The only box shown is the text ImportResultTip gives for outcome 0.
    EXPECT_EQ(Messages(), std::vector<std::string> { ImportResultTip(0).message });
    for (const char* taxId : { "91350100UISRCH01X", "91350100UISRCH02X" }) {
        EXPECT_TRUE(platform::FileExists(
            platform::JoinPath(platform::AppDataDir(), std::string(taxId) + "/EncCert.cer")))
            << taxId << " is in the control";
        EXPECT_TRUE(
            platform::FileExists(platform::JoinPath(OldCertDir(), std::string(taxId) + "/SignPriKey.key")))
            << taxId << " is copied into oldcert";
    }
}

TEST_F(ImportDialogsTest, NothingFound)
{
    auto search = MakeSearch(m_facade);
    search->StartSearch();
    // The worker ending and the dialog's searching flag are separate. The flag clears only once
    // the worker's end notice is processed, so both are awaited.
    ASSERT_TRUE(WaitUntil([&] { return !search->WorkerRunning(); }));
    ASSERT_TRUE(WaitUntil([&] { return !search->Searching(); }));
    EXPECT_EQ(search->StatusText(), QStringLiteral("本机没有找到相关的证书文件，您可手工指定证书。"));
    // With nothing found, no list opens and the result stays 0.
    EXPECT_EQ(search->result(), 0) << "no result list, the dialog stays";
}

TEST_F(ImportDialogsTest, StopInTheMiddle)
{
    SetOnDisk("ServYou/EPPortal_GS3.0/CA/NVCA/early", "91350100UISTOP01X", "停止测试有限公司");
    // 300 empty folders slow the walk enough for the stop to land in the middle of the search.
    ManyFolders(300);
    auto search = MakeSearch(m_facade);
    int shownRows = -1;
    const auto cancelResults = [&](CCertifSResultDlg& results) {
        shownRows = static_cast<int>(results.Rows().size());
        results.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertifSResultDlg::ID_CANCEL);
    };
    WhenModal<CCertifSResultDlg>(cancelResults);
    // Clicking the search button while a search runs stops it.
    search->StartSearch();
    search->SendMessage(WM_SKINBUTTON_CLICK, 0, CImportOldCertifDlg::ID_SEARCH);
    // The dialog's state switches at once, before the worker has ended.
    EXPECT_FALSE(search->Searching());
    EXPECT_EQ(search->StatusText(), QStringLiteral("已停止搜索证书文件"));
    EXPECT_EQ(ButtonText(*search, CImportOldCertifDlg::ID_SEARCH), "自动搜索证书");
    EXPECT_TRUE(search->GetDlgItem(CImportOldCertifDlg::ID_MANUAL)->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !search->WorkerRunning(); })) << "the worker ends at its next check";
    // Processing events delivers the notice the worker sent before ending. The status must still
    // show the stop line.
    QCoreApplication::processEvents(); // the worker's end notice, posted before it ended
    // shownRows stays -1 when no list opened, or is 1 if the early NVCA set was listed.
    EXPECT_LE(shownRows, 1) << "only the sets found before the stop are listed";
    EXPECT_EQ(search->StatusText(), QStringLiteral("已停止搜索证书文件"))
        << "the worker's last folders do not show";
    EXPECT_EQ(search->result(), 0) << "cancelled results leave the search open";

    // Searching again starts afresh and runs to its end.
    shownRows = -1;
    WhenModal<CCertifSResultDlg>(cancelResults);
    search->StartSearch();
    // This run reaches the end, and its list holds only the NVCA set because the 300 folders
    // contain no sets.
    ASSERT_TRUE(WaitUntil([&] { return shownRows == 1 && !search->WorkerRunning(); }));
    EXPECT_EQ(search->StatusText(), QStringLiteral("自动搜索结束。"));
}

TEST_F(ImportDialogsTest, CloseWaitsForTheSearchToStop)
{
    SetOnDisk("ServYou/EPPortal_GS3.0/CA/NVCA/early", "91350100UICLOS01X", "关闭测试有限公司");
    ManyFolders(300);
    auto search = MakeSearch(m_facade);
    bool resultsOpened = false;
    WhenModal<CCertifSResultDlg>([&](CCertifSResultDlg& results) {
        resultsOpened = true;
        results.EndDialog(IDCANCEL);
    });
    // A zero-delay single shot runs once DoModal's loop has started, so the keys reach the dialog
    // while it is modal.
    QTimer::singleShot(0, search.get(), [&] {
        search->StartSearch();
        QTest::keyClick(search.get(), Qt::Key_Return);
        EXPECT_TRUE(search->Searching()) << "Enter ends nothing";
        // Escape acts as the close button: DoModal returns only after the worker has stopped.
        QTest::keyClick(search.get(), Qt::Key_Escape); // as the close button
    });
    EXPECT_EQ(search->DoModal(), IDCANCEL);
    EXPECT_FALSE(search->WorkerRunning());
    EXPECT_EQ(search->StatusText(), QStringLiteral("已停止搜索证书文件"));
    // Even after pending events are processed, the closed dialog has opened no result list.
    QCoreApplication::processEvents();
    EXPECT_FALSE(resultsOpened) << "a closing dialog opens no result list";
}

TEST_F(ImportDialogsTest, ManualChoiceFillsTheEditsAndConfirms)
{
    SetOnDisk("chosen/set", "91350100UIMANU01X", "手工一有限公司");
    CImportCertifDlg choice(nullptr);
    EXPECT_FALSE(choice.GetDlgItem(CImportCertifDlg::ID_VIEW)->isEnabled());
    // A cancelled file dialog leaves View disabled.
    m_files.PushCancel();
    choice.SendMessage(WM_SKINBUTTON_CLICK, 0, CImportCertifDlg::ID_CHOOSE_SIGN_KEY);
    EXPECT_FALSE(choice.GetDlgItem(CImportCertifDlg::ID_VIEW)->isEnabled());

    // Choosing only the sign key fills all four edits from the same folder.
    m_files.PushAnswer({ Sys("chosen/set/SignPriKey.key") });
    choice.SendMessage(WM_SKINBUTTON_CLICK, 0, CImportCertifDlg::ID_CHOOSE_SIGN_KEY);
    const auto requests = m_files.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].request.defaultName, "*.key");
    EXPECT_NE(requests[1].request.filter.find("*.key"), std::string::npos);
    const std::pair<int, const char*> edits[] = { { CImportCertifDlg::ID_ENC_CERT, "EncCert.cer" },
        { CImportCertifDlg::ID_ENC_KEY, "EncPriKey.key" }, { CImportCertifDlg::ID_SIGN_CERT, "SignCert.cer" },
        { CImportCertifDlg::ID_SIGN_KEY, "SignPriKey.key" } };
    for (const auto& [id, name] : edits)
        EXPECT_EQ(
            framework::FromQt(choice.Item<CWEEditCtrl>(id)->text()), Sys(std::string("chosen/set/") + name));
    EXPECT_TRUE(choice.GetDlgItem(CImportCertifDlg::ID_VIEW)->isEnabled());
    choice.SendMessage(WM_SKINBUTTON_CLICK, 0, CImportCertifDlg::ID_VIEW);
    EXPECT_EQ(choice.result(), IDOK);

    // Only the encryption certificate exists in this folder, so three edits stay empty and View
    // does nothing. The certificate choice offers "*.cer" as its default name.
    CImportCertifDlg partial(nullptr);
    m_sandbox.WriteFile("sysroot/lonely/EncCert.cer", "x");
    m_files.PushAnswer({ Sys("lonely/EncCert.cer") });
    partial.SendMessage(WM_SKINBUTTON_CLICK, 0, CImportCertifDlg::ID_CHOOSE_ENC_CERT);
    partial.SendMessage(WM_SKINBUTTON_CLICK, 0, CImportCertifDlg::ID_VIEW);
    EXPECT_EQ(partial.result(), 0) << "three edits empty: nothing happens";
    EXPECT_EQ(m_files.Requests().back().request.defaultName, "*.cer");
}

TEST_F(ImportDialogsTest, ManualImportKeepsItsRowsAndRefusesAnInstalledSet)
{
    SetOnDisk("chosen/one", "91350100UIMANU02X", "手工二有限公司");
    SetOnDisk("chosen/two", "91350100UIMANU03X", "手工三有限公司");
    LoadList();
    auto search = MakeSearch(m_facade);
    // Registers a poll for the manual-choice dialog that answers its file dialog with the folder's
    // EncCert.cer, then chooses and confirms.
    auto choose = [&](const std::string& folder) {
        WhenModal<CImportCertifDlg>([this, folder](CImportCertifDlg& choice) {
            m_files.PushAnswer({ Sys(folder + "/EncCert.cer") });
            choice.Choose(0);
            choice.View();
        });
    };

    // The first choice is not imported: its row waits for the next one.
    choose("chosen/one");
    std::vector<std::string> rows;
    WhenModal<CCertifSResultDlg>([&](CCertifSResultDlg& results) {
        rows = TaxIds(results);
        // Cancelling the list keeps the chosen row in m_manualRows for the next choice.
        results.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertifSResultDlg::ID_CANCEL);
    });
    search->SendMessage(WM_SKINBUTTON_CLICK, 0, CImportOldCertifDlg::ID_MANUAL);
    EXPECT_EQ(rows, std::vector<std::string> { "91350100UIMANU02X" });

    choose("chosen/two");
    WhenModal<CCertifSResultDlg>([&](CCertifSResultDlg& results) {
        rows = TaxIds(results);
        m_tips.PushAnswer(IDOK);
        results.ConfirmImport();
    });
    // ChooseManually does the same as the manual button.
    search->ChooseManually();
    EXPECT_EQ(rows, (std::vector<std::string> { "91350100UIMANU02X", "91350100UIMANU03X" }));
    EXPECT_EQ(search->result(), IDOK);
    EXPECT_TRUE(m_manualRows.empty()) << "imported rows are not offered again";

    // Chosen again, the installed set is refused.
    LoadList();
    auto again = MakeSearch(m_facade);
    choose("chosen/two");
    WhenModal<CCertifSResultDlg>([&](CCertifSResultDlg& results) {
        m_tips.PushAnswer(IDOK);
        results.ConfirmImport();
    });
    again->ChooseManually();
    EXPECT_EQ(Messages().back(), "证书文件已存在!");
    EXPECT_EQ(again->result(), 0) << "a refused import leaves the search open";
    // A refused row stays in m_manualRows.
    EXPECT_EQ(m_manualRows.size(), 1u);
}

TEST_F(ImportDialogsTest, ManualChoiceWithoutRoom)
{
    test::FakeControl fake;
    CertList full;
    // 512 listed rows leave no room, so the manual choice fails with one box and no result list
    // opens.
    FillList(full, 512);
    CertFacade facade(&fake, full);
    SetOnDisk("chosen/full", "91350100UIFULL01X", "满额有限公司");
    auto search = MakeSearch(facade);
    WhenModal<CImportCertifDlg>([this](CImportCertifDlg& choice) {
        m_files.PushAnswer({ Sys("chosen/full/EncCert.cer") });
        choice.Choose(0);
        choice.View();
    });
    search->ChooseManually();
    ASSERT_EQ(m_tips.Records().size(), 1u);
    EXPECT_EQ(m_tips.Records()[0].content.title, "手动导入证书");
    EXPECT_EQ(m_tips.Records()[0].content.message, "证书助手导入证书失败!");
    EXPECT_EQ(m_tips.Records()[0].content.firstText, "确  认");
}

TEST_F(ImportDialogsTest, ResultListBoxesAndChecks)
{
    test::FakeControl fake;
    CertList listed;
    CertFacade facade(&fake, listed);
    SetOnDisk("sets/a", "91350100UIRSLT01X", "结果一有限公司");
    SetOnDisk("sets/b", "91350100UIRSLT02X", "结果二有限公司");
    // The result list is built directly over a scripted control, and AddRow reads each set's texts
    // from its folder.
    CCertifSResultDlg results(nullptr, facade);
    ASSERT_TRUE(results.AddRow(Sys("sets/a")));
    ASSERT_TRUE(results.AddRow(Sys("sets/b")));
    EXPECT_EQ(results.Rows()[0].companyName, "结果一有限公司");
    results.show();

    // Both rows unchecked through their check cells: the question, answered "重新选择", keeps the list.
    results.SendMessage(WM_LIST_CELL_CLICK, CCertifSResultDlg::kCheckColumn, 0);
    results.SendMessage(WM_LIST_CELL_CLICK, CCertifSResultDlg::kCheckColumn, 1);
    results.SendMessage(WM_LIST_CELL_CLICK, 1, 1); // another column does not toggle
    EXPECT_FALSE(results.Rows()[1].checked);
    // With no row checked, a question is asked. Its second button keeps the list open and nothing
    // is sent to the control.
    m_tips.PushAnswer(IDCANCEL);
    results.ConfirmImport();
    EXPECT_EQ(Messages().back(), "您未选择任何证书，是否继续？");
    EXPECT_EQ(results.result(), 0);
    EXPECT_TRUE(fake.calls.empty());

    // The control refuses: the walk stops at the first row.
    results.SendMessage(WM_LIST_CELL_CLICK, CCertifSResultDlg::kCheckColumn, 0);
    results.SendMessage(WM_LIST_CELL_CLICK, CCertifSResultDlg::kCheckColumn, 1);
    // Both rows are checked again. The "##" reply refuses the import, and the single call shows
    // the walk stopped at the first row. The answer 0 stands for the close cross.
    fake.importReply = "##证书与私钥不匹配。";
    m_tips.PushAnswer(0); // the close cross
    results.ConfirmImport();
    EXPECT_EQ(Messages().back(), "导入证书失败");
    EXPECT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(results.result(), 0);

    // With the control reported as not installed, the box's first button closes the list with OK,
    // and LastOutcome is -2.
    fake.installed = false;
    m_tips.PushAnswer(IDOK);
    results.ConfirmImport();
    EXPECT_EQ(Messages().back(), "证书文件导入失败,证书控件未安装");
    EXPECT_EQ(results.result(), IDOK) << "the first button closes the list";
    EXPECT_EQ(results.LastOutcome(), -2);

    // Rows past the list control's 300 flag rows keep their own check state.
    std::vector<CertSetRow> many(400);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i].path = "/sets/" + std::to_string(i);
    results.SetRows(many);
    results.SendMessage(WM_LIST_CELL_CLICK, CCertifSResultDlg::kCheckColumn, 350);
    EXPECT_FALSE(results.Rows()[350].checked);
    EXPECT_TRUE(results.Rows()[349].checked);
}

TEST_F(ImportDialogsTest, ResultRowsStopAt512MinusTheListed)
{
    test::FakeControl fake;
    CertList listed;
    // With 510 rows listed there is room for 512 - 510 = 2 more, so the third AddRow is refused.
    FillList(listed, 510);
    CertFacade facade(&fake, listed);
    CCertifSResultDlg results(nullptr, facade);
    EXPECT_TRUE(results.AddRow(Sys("a")));
    EXPECT_TRUE(results.AddRow(Sys("b")));
    EXPECT_FALSE(results.HasRoom());
    EXPECT_FALSE(results.AddRow(Sys("c")));
    EXPECT_EQ(results.Rows().size(), 2u);
    // Folder "a" holds no set, yet its row is still added, with empty texts.
    EXPECT_EQ(results.Rows()[0].taxId, "") << "an unreadable set leaves its texts empty";
}

} // namespace
} // namespace certs::uitest
