// The certificate page: rows and rules, details and expiry, reminders, and each action with its dialog and
// boxes.
#include "certs/ui/CertifInfoDlg.h"
#include "CertUiFixture.h"
#include "certs/CertDetails.h"
#include "certs/tests/FakeControl.h"
#include "certs/tests/TestCerts.h"
#include "certs/ui/CertDown.h"
#include "certs/ui/CertPwd.h"
#include "certs/ui/CertifSResultDlg.h"
#include "certs/ui/ImportOldCertifDlg.h"
#include "config/Settings.h"
#include "controls/HyperLinker.h"
#include "controls/ListCtrlCl.h"
#include "controls/MyStatic.h"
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
using Page = CCertifInfoDlg;

// The fixed clock handed to the expiry tests. Day counts are whole days from it, with the part day
// dropped: a certificate valid to 2026-03-21 12:00:00 ends 20 days and 1.5 hours later, so the
// page shows 20 days.
const platform::LocalTime kNow { 2026, 3, 1, 10, 30, 0, 0, 0 };

// Adds page helpers and a second facade, m_fakeFacade, over the scripted m_fake and its own
// m_fakeList, so those tests need no service. MakePage() without a facade uses the fixture's
// facade over the registered control.
class CertifInfoDlgTest : public CertUiFixture {
protected:
    // Builds and shows a page over the given facade, with the fixture's config, the given clock
    // and a notices file in the sandbox. Every page made in one test shares that file, which is
    // how a second page acts as a restart in the notice test.
    std::unique_ptr<Page> MakePage(CertFacade& facade, Page::Clock clock = platform::NowLocal)
    {
        auto page = std::make_unique<Page>(
            nullptr, facade, m_config, std::move(clock), m_sandbox.Path("notices.ini"));
        page->resize(776, 453);
        page->show();
        return page;
    }
    std::unique_ptr<Page> MakePage() { return MakePage(m_facade); }

    // Reads a static line's text back as UTF-8 so it can be compared with the literals below.
    static std::string Line(const Page& page, int id)
    {
        return framework::FromQt(page.Item<CMyStatic>(id)->Text());
    }
    static bool Enabled(const Page& page, int id) { return page.GetDlgItem(id)->isEnabled(); }
    static bool Shown(const Page& page, int id) { return !page.GetDlgItem(id)->isHidden(); }
    // Click and Select send the same messages the skin button and the list cell send. The handlers
    // run before SendMessage returns, so each result can be checked on the next line.
    static void Click(Page& page, int id) { page.SendMessage(WM_SKINBUTTON_CLICK, 0, id); }
    static void Select(Page& page, int row) { page.SendMessage(WM_LIST_CELL_CLICK, 0, row); }
    // Gives the index of the first row with this tax number, or -1 when no row has it. Select(-1)
    // then acts as a click beside the rows.
    static int RowOf(const Page& page, const std::string& taxId)
    {
        const std::vector<Cert>& rows = page.Table().Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].taxId == taxId)
                return static_cast<int>(i);
        return -1;
    }

    // Key certificates of the scripted control: usbKeyCert puts them in front, beyond 512 too.
    void FakeKeys(int count, const std::string& validTo = "2030-01-01 00:00:00")
    {
        // Joins the tax numbers with "&&" into the control's subject, e.g. "K0&&K1&&K2" for three,
        // and gives each one a description valid to validTo.
        std::string subject;
        for (int i = 0; i < count; ++i) {
            const std::string taxId = "K" + std::to_string(i);
            subject += (i ? "&&" : "") + taxId;
            m_fake.descriptions[taxId] = test::Description(taxId, "Key Co " + std::to_string(i), validTo);
        }
        m_fake.subject = subject;
    }
    // Parses a test description into a row and pushes it straight into m_fakeList; the assert
    // fails the test if the description does not parse. The type is set after parsing, so the same
    // helper makes both file and key rows.
    void FakeCert(const std::string& taxId, const std::string& validTo, std::int32_t type = Cert::FILE_CERT)
    {
        Cert cert;
        ASSERT_TRUE(ParseCertDescription(test::Description(taxId, "公司" + taxId, validTo), cert));
        cert.certType = type;
        m_fakeList.PushBack(cert);
    }

    test::FakeControl m_fake;
    CertList m_fakeList;
    CertFacade m_fakeFacade { &m_fake, m_fakeList };
};

TEST_F(CertifInfoDlgTest, NoneOneAnd512Certificates)
{
    // With nothing listed, no row is selected and delete and password are disabled, so their
    // clicks raise no box. Download and import stay enabled.
    auto empty = MakePage(m_fakeFacade);
    EXPECT_EQ(empty->Table().Count(), 0);
    EXPECT_EQ(empty->Selection(), -1);
    EXPECT_FALSE(Enabled(*empty, Page::ID_DELETE));
    EXPECT_FALSE(Enabled(*empty, Page::ID_PASSWORD));
    EXPECT_FALSE(Shown(*empty, Page::ID_EXPIRY_LINE));
    EXPECT_FALSE(Shown(*empty, Page::ID_WARNING));
    EXPECT_EQ(Line(*empty, Page::ID_EXPIRY_LINE), kNoCertificateLine);
    EXPECT_EQ(Line(*empty, Page::ID_TAX_LINE), "企业税号：");
    EXPECT_TRUE(Enabled(*empty, Page::ID_DOWNLOAD));
    EXPECT_TRUE(Enabled(*empty, Page::ID_IMPORT));
    Click(*empty, Page::ID_DELETE);
    Click(*empty, Page::ID_PASSWORD);
    EXPECT_TRUE(m_tips.Records().empty()) << "nothing selected: nothing happens";

    // A single file certificate is selected at once, and its lines show the tax number, both
    // validity ranges and the type.
    FakeCert("91350200MA2Y7H3N5E", "2030-06-30 12:00:00");
    auto one = MakePage(m_fakeFacade);
    EXPECT_EQ(one->Selection(), 0);
    EXPECT_EQ(Line(*one, Page::ID_TAX_LINE), "企业税号：91350200MA2Y7H3N5E");
    EXPECT_EQ(Line(*one, Page::ID_SIGN_LINE), "签名证书 有效期：2024.01.01--2030.06.30");
    EXPECT_EQ(Line(*one, Page::ID_ENC_LINE), "加密证书 有效期：2024.01.01--2030.06.30");
    EXPECT_EQ(Line(*one, Page::ID_TYPE_LINE), "证书类型：文件证书");
    EXPECT_TRUE(Enabled(*one, Page::ID_DELETE));
    EXPECT_TRUE(Enabled(*one, Page::ID_PASSWORD));
    EXPECT_FALSE(Enabled(*one, Page::ID_CLOUD)) << "the service has no cloud tariff for it";
    EXPECT_EQ(
        one->Item<CListCtrlCl>(Page::ID_LIST)->GetItemText(0, 0), QStringLiteral("公司91350200MA2Y7H3N5E"));

    // The key certificates come from the control at each refresh, and can take the list to 512 and past.
    FakeKeys(512);
    // With 512 key certificates the list is full, so download and import are disabled. Row 0 is a
    // key, so delete is disabled too. After each refresh the count equals the key count alone.
    one->Refresh(0, false);
    EXPECT_EQ(one->Table().Count(), 512);
    EXPECT_FALSE(Enabled(*one, Page::ID_DOWNLOAD));
    EXPECT_FALSE(Enabled(*one, Page::ID_IMPORT));
    EXPECT_FALSE(Enabled(*one, Page::ID_DELETE)) << "a key certificate is selected";
    FakeKeys(511);
    // A true second argument makes the refresh select the last row, 510 of 511. The one free place
    // enables download and import again.
    one->Refresh(0, true);
    EXPECT_EQ(one->Table().Count(), 511);
    EXPECT_EQ(one->Selection(), 510);
    EXPECT_TRUE(Enabled(*one, Page::ID_DOWNLOAD));
    EXPECT_TRUE(Enabled(*one, Page::ID_IMPORT));
    FakeKeys(513);
    // 513 keys are cut to the first 512. The asked row, 600, is out of range and falls back to row
    // 0.
    one->Refresh(600, false);
    EXPECT_EQ(one->Table().Count(), 512) << "the page shows the first 512";
    EXPECT_EQ(one->Selection(), 0);
}

TEST_F(CertifInfoDlgTest, ExpiryAgainstTheClock)
{
    struct Case {
        const char* taxId;
        const char* validTo;
        std::int32_t type;
        bool warning;
        bool renewLink;
        std::string line;
    };
    // Traced at kNow: NOW ends at that very second and still counts as today. PAST ends one second
    // earlier, so it is expired and shows the warning. KEYPAST is a key, which changes the wording
    // of the expired line. LATER is about three months out and ODD has no readable date; both
    // leave the line empty, with no link and no warning.
    const Case cases[] = {
        { "NOW", "2026-03-01 10:30:00", Cert::FILE_CERT, false, true,
            "您的证书将于今天过期，请及时申请新证书。" },
        { "PAST", "2026-03-01 10:29:59", Cert::FILE_CERT, true, false, "您的证书已过期，请申请新证书！" },
        { "KEYPAST", "2025-12-31 23:59:59", Cert::USBKEY_CERT, true, false,
            "您的证书已过期，请延期USBKey！" },
        { "SOON", "2026-03-21 12:00:00", Cert::FILE_CERT, false, true,
            "您的证书还有 20 天过期，请及时申请新证书。" },
        { "LATER", "2026-06-01 00:00:00", Cert::USBKEY_CERT, false, false, "" },
        { "ODD", "not a date", Cert::FILE_CERT, false, false, "" },
    };
    for (const Case& c : cases)
        FakeCert(c.taxId, c.validTo, c.type);
    // The lambda replaces the wall clock, so the results do not depend on when the test runs.
    auto page = MakePage(m_fakeFacade, [] { return kNow; });
    for (const Case& c : cases) {
        Select(*page, RowOf(*page, c.taxId));
        EXPECT_EQ(Shown(*page, Page::ID_WARNING), c.warning) << c.taxId;
        EXPECT_EQ(Shown(*page, Page::ID_RENEW_LINK), c.renewLink) << c.taxId;
        EXPECT_EQ(Line(*page, Page::ID_EXPIRY_LINE), c.line) << c.taxId;
        // Delete follows the certificate type alone, whatever the expiry.
        EXPECT_EQ(Enabled(*page, Page::ID_DELETE), c.type == Cert::FILE_CERT) << c.taxId;
    }
    EXPECT_EQ(page->Item<CHyperLinker>(Page::ID_RENEW_LINK)->Target(), m_config.newCertURL);
    // The selection stays on ODD, the last row selected in the loop.
    Select(*page, -1);
    EXPECT_EQ(page->Selection(), RowOf(*page, "ODD")) << "a click beside the rows is ignored";
}

TEST_F(CertifInfoDlgTest, ExpiryNoticesOncePerThresholdAcrossStarts)
{
    FakeCert("SOON", "2026-03-21 12:00:00");
    FakeCert("LATER", "2026-06-01 00:00:00");
    FakeCert("GONE", "2026-02-01 00:00:00");
    std::vector<std::string> notices;
    // The first member is left empty; the second collects each notice as "title:text".
    const Page::ShellLinks links { {},
        [&](const std::string& title, const std::string& text) { notices.push_back(title + ":" + text); } };
    {
        // Connect gives the notices that are due. SOON, at 20 days, gives one. LATER is still far
        // off and GONE has already expired, so neither gives one.
        auto page = MakePage(m_fakeFacade, [] { return kNow; });
        page->Connect(links);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0],
            "证书即将过期:公司SOON 的证书还有 20 天过期（有效期至 2026-03-21），请及时办理新证书。");
    }
    // The restarted page reads the same notices file, so the SOON notice already given is not
    // shown again.
    auto restarted = MakePage(m_fakeFacade, [] { return kNow; });
    restarted->Connect(links);
    EXPECT_EQ(notices.size(), 1u) << "not repeated after a restart";
    // LATER's description now ends on 2026-04-20 00:00:00. That is 49 days and 13.5 hours after
    // kNow, shown as 49 days. Each set file is also written under AppDataDir/LATER, so the folder
    // exists on disk before the refresh.
    m_fake.descriptions["LATER"] = test::Description("LATER", "公司LATER", "2026-04-20 00:00:00");
    platform::MakeDirs(platform::JoinPath(platform::AppDataDir(), "LATER"));
    for (const char* name : kCertSetFiles)
        platform::ReplaceFileAtomically(
            platform::JoinPath(platform::AppDataDir(), std::string("LATER/") + name), "x");
    restarted->Refresh(0, false);
    ASSERT_EQ(notices.size(), 2u) << "a refresh gives the notices that became due";
    EXPECT_NE(notices[1].find("公司LATER 的证书还有 49 天过期"), std::string::npos);
}

TEST_F(CertifInfoDlgTest, FileAndKeyCertificates)
{
    // A real provisioned key and a real downloaded file certificate, both made through the
    // fixture's tools and the service.
    InsertKey("91350100MA8T2K4X1Q", "福州榕安软件科技有限公司");
    InstallFileCert("91350100UIFILE01X", "文件证书测试有限公司");
    LoadList();
    auto page = MakePage();
    ASSERT_EQ(page->Table().Count(), 2);
    EXPECT_EQ(page->Table().Rows()[0].taxId, "91350100MA8T2K4X1Q") << "the key's certificates come first";
    EXPECT_EQ(Line(*page, Page::ID_TYPE_LINE), "证书类型：USBKey证书");
    EXPECT_FALSE(Enabled(*page, Page::ID_DELETE)) << "key certificates are not deleted here";
    EXPECT_TRUE(Enabled(*page, Page::ID_PASSWORD));
    Select(*page, 1);
    EXPECT_EQ(Line(*page, Page::ID_TAX_LINE), "企业税号：91350100UIFILE01X");
    EXPECT_EQ(Line(*page, Page::ID_TYPE_LINE), "证书类型：文件证书");
    EXPECT_TRUE(Enabled(*page, Page::ID_DELETE));
    // A file certificate with 730 days left has no expiry line and no warning.
    EXPECT_EQ(Line(*page, Page::ID_EXPIRY_LINE), "");
    EXPECT_FALSE(Shown(*page, Page::ID_WARNING));

    // The key is removed: the refresh the main window asks for leaves the file certificate.
    ASSERT_EQ(RunTool("zfkey", { "remove", "--to", m_sandbox.Path("removed.zfk") }), 0);
    // After zfkey removes the key, the refresh reads the control again and only the file
    // certificate is left.
    page->Refresh(0, false);
    ASSERT_EQ(page->Table().Count(), 1);
    EXPECT_EQ(page->Table().Rows()[0].taxId, "91350100UIFILE01X");
}

TEST_F(CertifInfoDlgTest, DeleteAsksAndTheOnlyCertificateLeavesAnEmptyPage)
{
    InstallFileCert("91350100UIDEL001X", "删除测试有限公司");
    LoadList();
    auto page = MakePage();
    // Each PushAnswer scripts the next message box. The first question is answered with the second
    // button, so nothing is deleted.
    m_tips.PushAnswer(IDCANCEL);
    Click(*page, Page::ID_DELETE);
    EXPECT_EQ(page->Table().Count(), 1) << "退  出: nothing deleted";

    // Two answers are queued: one for the question and one for the success box that follows it.
    m_tips.PushAnswer(IDOK);
    m_tips.PushAnswer(IDOK);
    Click(*page, Page::ID_DELETE);
    // Every box shown is recorded: the cancelled question, the confirmed question, then the
    // success box.
    const std::vector<CTipScript::Record> records = m_tips.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].content.title, "删除证书");
    EXPECT_EQ(records[0].content.message, "　　是否要删除 删除测试有限公司 企业证书信息？");
    EXPECT_EQ(records[0].content.firstText, "确认删除");
    EXPECT_EQ(records[0].content.secondText, "退  出");
    EXPECT_EQ(records[2].content.message, "　　删除测试有限公司 企业证书信息删除成功");
    EXPECT_EQ(records[2].content.firstText, "确  认");
    EXPECT_EQ(page->Table().Count(), 0);
    EXPECT_EQ(page->Selection(), -1);
    EXPECT_FALSE(Enabled(*page, Page::ID_DELETE));
    EXPECT_FALSE(Enabled(*page, Page::ID_PASSWORD));
    // Deleting also removes the holder's folder under AppDataDir.
    EXPECT_FALSE(platform::DirExists(platform::JoinPath(platform::AppDataDir(), "91350100UIDEL001X")));
}

TEST_F(CertifInfoDlgTest, DeleteRefusedByTheControl)
{
    FakeCert("F1", "2030-01-01 00:00:00");
    // A control reply that starts with "##" is taken as a refusal. The page then shows its own
    // failure line, not the reply's text.
    m_fake.deleteReply = "##对不起，证书密码输入错误，请重新输入。";
    auto page = MakePage(m_fakeFacade);
    m_tips.PushAnswer(IDOK);
    Click(*page, Page::ID_DELETE);
    EXPECT_EQ(Messages().back(), "公司F1 企业证书信息删除失败");
}

TEST_F(CertifInfoDlgTest, BackupOutcomesAndTheArchive)
{
    InsertKey("91350100MA8T2K4X1Q", "福州榕安软件科技有限公司");
    LoadList();
    auto page = MakePage();
    // Three attempts are made before any file certificate exists: a cancelled dialog, an empty
    // path, and a real path while only the key is listed.
    m_files.PushCancel();
    Click(*page, Page::ID_BACKUP);
    EXPECT_TRUE(m_tips.Records().empty()) << "cancelled: no message";
    m_files.PushAnswer({ "" });
    Click(*page, Page::ID_BACKUP);
    m_files.PushAnswer({ m_sandbox.Path("keys.zip") });
    Click(*page, Page::ID_BACKUP);
    // The empty path gives the path error and the key-only list gives the nothing-to-back-up box.
    // No zip is written.
    EXPECT_EQ(Messages(), (std::vector<std::string> { "备份证书路径错误！", "没有证书可以备份！" }));
    EXPECT_FALSE(platform::FileExists(m_sandbox.Path("keys.zip")));
    // Each attempt asked for a save dialog. The first request carries the default name and a zip
    // filter.
    const auto requests = m_files.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, framework::ScriptedSystemDialogs::Kind::SAVE_FILE);
    EXPECT_EQ(requests[0].request.defaultName, "企业证书.zip");
    EXPECT_NE(requests[0].request.filter.find("*.zip"), std::string::npos);

    InstallFileCert("91350100UIBAK001X", "备份一有限公司");
    InstallFileCert("91350100UIBAK002X", "备份二有限公司");
    // The refresh picks up the two newly installed file certificates.
    page->Refresh(0, false);
    const std::string zip = m_sandbox.Path("企业证书.zip");
    m_files.PushAnswer({ zip });
    Click(*page, Page::ID_BACKUP);
    // A successful backup adds no box, so the count stays at the earlier two.
    EXPECT_EQ(m_tips.Records().size(), 2u) << "no message after a successful backup";
    std::map<std::string, std::vector<std::string>> folders;
    for (const auto& [name, content] : test::ReadZip(zip)) {
        const std::size_t slash = name.find('/');
        ASSERT_NE(slash, std::string::npos) << name;
        folders[name.substr(0, slash)].push_back(name.substr(slash + 1));
        EXPECT_EQ(platform::ReadWholeFile(platform::JoinPath(platform::AppDataDir(), name)), content) << name;
    }
    ASSERT_EQ(folders.size(), 2u) << "the key certificate is not backed up";
    for (const char* taxId : { "91350100UIBAK001X", "91350100UIBAK002X" }) {
        std::vector<std::string> files = folders[taxId];
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files,
            (std::vector<std::string> { "EncCert.cer", "EncPriKey.key", "SignCert.cer", "SignPriKey.key" }))
            << taxId;
    }
}

TEST_F(CertifInfoDlgTest, PasswordChangeThroughItsDialog)
{
    InstallFileCert("91350100UIPIN001X", "密码测试有限公司");
    LoadList();
    auto page = MakePage();
    // The poll is queued before the click because Click blocks inside the dialog's modal run until
    // the dialog ends. The poll fills the three edits and confirms from inside that run.
    WhenModal<CCertPwd>([](CCertPwd& dialog) {
        dialog.Item<CWEEditCtrl>(CCertPwd::ID_CURRENT)->setText("24682468");
        dialog.Item<CWEEditCtrl>(CCertPwd::ID_NEW)->setText("13572468");
        dialog.Item<CWEEditCtrl>(CCertPwd::ID_CONFIRM)->setText("13572468");
        dialog.ConfirmChange();
    });
    Click(*page, Page::ID_PASSWORD);
    ASSERT_EQ(m_tips.Records().size(), 1u);
    EXPECT_EQ(m_tips.Records()[0].content.title, "修改证书密码");
    EXPECT_EQ(m_tips.Records()[0].content.message, "密码测试有限公司企业证书密码修改成功");
    std::string message;
    // A change that gives 13572468 as the current password succeeds only if the control took the
    // new password.
    EXPECT_EQ(m_facade.changeCertPin("91350100UIPIN001X", "13572468", "24682468", message), 0)
        << "the control took the new password";

    // Ending through the close button raises no box.
    WhenModal<CCertPwd>(
        [](CCertPwd& dialog) { dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertPwd::ID_CLOSE); });
    Click(*page, Page::ID_PASSWORD);
    EXPECT_EQ(m_tips.Records().size(), 1u) << "closed: no message";
}

TEST_F(CertifInfoDlgTest, CloudHintAndTheCloudPage)
{
    InstallFileCert("91370100MA3C5E0001", "济南泉城云科技有限公司");
    InstallFileCert("91350100UINOCLOUD", "无云服务有限公司");
    InstallFileCert("91350100UIEXPCLD", "过期云服务有限公司", 730, 5);
    // A tariff is posted only for the expired holder. Its disabled cloud button therefore comes
    // from the expiry, not from a missing tariff.
    ASSERT_EQ(m_service.AdminPost("/admin/cloud/tariffs", { { "taxno", "91350100UIEXPCLD" } }), 200);
    LoadList();
    auto page = MakePage();
    std::vector<int> pages;
    // The first link handler is called with the page number the cloud button asks for; the second
    // is left empty.
    page->Connect({ [&](int asked) { pages.push_back(asked); }, {} });

    Select(*page, RowOf(*page, "91370100MA3C5E0001"));
    EXPECT_EQ(Line(*page, Page::ID_EXPIRY_LINE), kCloudOpenLine);
    EXPECT_TRUE(Enabled(*page, Page::ID_CLOUD));
    Click(*page, Page::ID_CLOUD);
    EXPECT_EQ(pages, std::vector<int> { 3 });

    Select(*page, RowOf(*page, "91350100UINOCLOUD"));
    EXPECT_EQ(Line(*page, Page::ID_EXPIRY_LINE), "");
    EXPECT_FALSE(Enabled(*page, Page::ID_CLOUD));

    Select(*page, RowOf(*page, "91350100UIEXPCLD"));
    // For the expired holder, the expired line is shown in place of the cloud line.
    EXPECT_EQ(Line(*page, Page::ID_EXPIRY_LINE), "您的证书已过期，请申请新证书！");
    EXPECT_FALSE(Enabled(*page, Page::ID_CLOUD)) << "an expired certificate leaves the cloud disk closed";
}

TEST_F(CertifInfoDlgTest, LinksOpenTheirAddresses)
{
    auto page = MakePage(m_fakeFacade);
    // Each link button opens its address through the fixture's shell hook, and m_opened keeps the
    // addresses in click order.
    for (int id : { Page::ID_APPLY, Page::ID_TAX_OFFICE, Page::ID_EXTEND_KEY, Page::ID_REISSUE_KEY,
             Page::ID_UNLOCK_KEY })
        Click(*page, id);
    // The three key buttons share one address, built from the CA site setting.
    const std::string keyService = ReadSetting(setting::kCaSiteAddress) + "/ruzovov/applycert.html";
    EXPECT_EQ(m_opened,
        (std::vector<std::string> { m_config.newCertURL, ReadSetting(setting::kTaxOfficeAddress), keyService,
            keyService, keyService }));
}

TEST_F(CertifInfoDlgTest, DownloadRefreshesToTheNextRow)
{
    InstallFileCert("91350100UIDOWN01X", "已有证书有限公司");
    LoadList();
    auto page = MakePage();
    // The second holder is registered at the service but not downloaded; the download dialog
    // fetches it.
    Holder("91350100UIDOWN02X", "新下载有限公司");
    WhenModal<CCertDown>([](CCertDown& dialog) {
        std::string code = dialog.CheckCode();
        // The dialog's check code is typed back with every space removed.
        std::erase(code, ' ');
        dialog.Item<CWEEditCtrl>(CCertDown::ID_TAX)->setText("91350100UIDOWN02X");
        dialog.Item<CWEEditCtrl>(CCertDown::ID_DOWN_CODE)->setText(kDownCode);
        dialog.Item<CWEEditCtrl>(CCertDown::ID_CHECK)->setText(QString::fromStdString(code));
        dialog.StartDownload();
    });
    Click(*page, Page::ID_DOWNLOAD);
    EXPECT_TRUE(m_tips.Records().empty());
    ASSERT_EQ(page->Table().Count(), 2);
    // After OK the refresh selects the newly added last row.
    EXPECT_EQ(page->Selection(), 1);
}

TEST_F(CertifInfoDlgTest, ImportEndsWithTheQuestionToContinue)
{
    // The import search looks in this NVCA folder below the system root, and cacert writes the
    // holder's set there.
    const std::string nvca = platform::JoinPath(platform::SysRoot(), "ServYou/EPPortal_GS3.0/CA/NVCA/found");
    Holder("91350100UIIMP001X", "导入测试有限公司");
    ASSERT_EQ(RunTool("cacert",
                  { "--data", m_sandbox.Path("ca"), "--tax", "91350100UIIMP001X", "--name",
                      "导入测试有限公司", "--out", nvca }),
        0);
    InstallFileCert("91350100UIIMP000X", "已有证书有限公司");
    LoadList();
    auto page = MakePage();
    // Two answers are queued, one for the import's result box and one for the continue question.
    m_tips.PushAnswer(IDOK); // the import's result box
    m_tips.PushAnswer(IDCANCEL); // "退  出" instead of another import
    // The search's poll registers a second poll for the result list before starting the search,
    // because the list opens modally from inside the search's own run.
    WhenModal<CImportOldCertifDlg>([this](CImportOldCertifDlg& search) {
        WhenModal<CCertifSResultDlg>([](CCertifSResultDlg& results) { results.ConfirmImport(); });
        search.StartSearch();
    });
    Click(*page, Page::ID_IMPORT);
    ASSERT_EQ(m_tips.Records().size(), 2u);
    EXPECT_EQ(m_tips.Records()[0].content.message, "证书文件导入成功\r\n初始密码为24682468，请及时修改!");
    EXPECT_EQ(m_tips.Records()[1].content.title, "导入证书文件");
    EXPECT_EQ(m_tips.Records()[1].content.firstText, "继续导入证书");
    ASSERT_EQ(page->Table().Count(), 2);
    EXPECT_EQ(page->Selection(), 1) << "the refresh selects the last row";
    // The imported set is also copied into OldCertDir.
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(OldCertDir(), "91350100UIIMP001X/EncCert.cer")));
}

TEST_F(CertifInfoDlgTest, KeysAndTheProgramsExitEndTheOpenDialog)
{
    FakeCert("F1", "2030-01-01 00:00:00");
    auto page = MakePage(m_fakeFacade);
    // Neither Escape nor Return closes the page.
    QTest::keyClick(page.get(), Qt::Key_Escape);
    QTest::keyClick(page.get(), Qt::Key_Return);
    EXPECT_TRUE(page->isVisible());

    bool ended = false;
    // EndOpenDialogs ends the download dialog from inside its modal run, without OK.
    WhenModal<CCertDown>([&](CCertDown&) {
        page->EndOpenDialogs();
        ended = true;
    });
    Click(*page, Page::ID_DOWNLOAD);
    EXPECT_TRUE(ended);
    EXPECT_EQ(page->Table().Count(), 1) << "ended without OK: no refresh";
}

} // namespace
} // namespace certs::uitest
