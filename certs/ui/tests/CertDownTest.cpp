// The download dialog against the CA service and the control stand-in: its fields, the check code, and
// every code of its message table that the service's fault switches or the machine can produce.
#include "certs/ui/CertDown.h"
#include "CertUiFixture.h"
#include "certs/CertDownTips.h"
#include "controls/MyStatic.h"
#include "controls/WEEditCtrl.h"
#include "framework/QtText.h"
#include "platform/FileIo.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace certs::uitest {
namespace {

using framework::IDCANCEL;
using framework::IDOK;
using framework::WM_SKINBUTTON_CLICK;

// Fill and Fault set up the dialog's entries and the service's per-identity faults for the cases
// below.
class CertDownTest : public CertUiFixture {
protected:
    struct Entry {
        // A tax number alone uses kDownCode and the dialog's drawn check code, so most cases name
        // only the tax number.
        Entry(std::string tax, std::string code = kDownCode, std::optional<std::string> typed = std::nullopt)
            : taxId(std::move(tax))
            , downCode(std::move(code))
            , check(std::move(typed))
        {
        }
        std::string taxId;
        std::string downCode;
        std::optional<std::string> check; // std::nullopt: the drawn code
    };

    static void Fill(CCertDown& dialog, const Entry& entry)
    {
        // The drawn code, e.g. "  1 2 3 4", loses its spaces to give the typed form "1234".
        std::string code = dialog.CheckCode();
        std::erase(code, ' ');
        dialog.Item<CWEEditCtrl>(CCertDown::ID_TAX)->setText(framework::ToQt(entry.taxId));
        dialog.Item<CWEEditCtrl>(CCertDown::ID_DOWN_CODE)->setText(framework::ToQt(entry.downCode));
        dialog.Item<CWEEditCtrl>(CCertDown::ID_CHECK)->setText(framework::ToQt(entry.check.value_or(code)));
    }
    void Fault(const std::string& taxId, const std::string& kind, const std::string& file = "EncPriKey.key")
    {
        // An ASSERT in this void helper returns from Fault only; the calling test goes on.
        ASSERT_EQ(m_service.AdminPost("/admin/certificates/fault",
                      { { "identity", taxId }, { "kind", kind }, { "file", file } }),
            200);
    }
};

TEST_F(CertDownTest, FieldsAndTheCheckCodePicture)
{
    CCertDown dialog(nullptr, m_facade, m_config);
    EXPECT_EQ(dialog.Item<CWEEditCtrl>(CCertDown::ID_TAX)->maxLength(), 20);
    EXPECT_EQ(dialog.Item<CWEEditCtrl>(CCertDown::ID_DOWN_CODE)->maxLength(), 20);
    CWEEditCtrl* check = dialog.Item<CWEEditCtrl>(CCertDown::ID_CHECK);
    EXPECT_EQ(check->maxLength(), 4);
    dialog.show();
    check->setFocus();
    QTest::keyClicks(check, "1a2b345");
    EXPECT_EQ(check->text(), QStringLiteral("1234")) << "digits only, at most 4";

    auto* picture = dialog.Item<CMyStatic>(CCertDown::ID_CHECK_PICTURE);
    std::set<std::string> codes;
    // Twenty draws: each must be nine characters, two leading spaces, digits at places 2, 4, 6 and
    // 8, and the picture's text; at least two different codes show that the button draws anew.
    for (int i = 0; i < 20; ++i) {
        const std::string code = dialog.CheckCode();
        ASSERT_EQ(code.size(), 9u);
        EXPECT_EQ(code.substr(0, 2), "  ");
        for (std::size_t at : { 2u, 4u, 6u, 8u })
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(code[at]))) << code;
        EXPECT_EQ(framework::FromQt(picture->Text()), code) << "the picture shows the current code";
        codes.insert(code);
        dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertDown::ID_NEW_CHECK);
    }
    EXPECT_GT(codes.size(), 1u) << "换一张 draws new codes";
}

TEST_F(CertDownTest, EveryCodeOfTheTable)
{
    // The program's downcert path, which one case turns into a file and the next case restores.
    const std::string down = platform::JoinPath(platform::ProgramDir(), "downcert");
    CertList none;
    CertFacade noControl(nullptr, none);
    CertList full;
    // A list filled with 512 entries, used by the case that expects -9.
    FillList(full, 512);
    CertFacade fullFacade(&m_port, full);

    // A case without a facade uses m_facade; before runs ahead of the dialog's construction, so
    // holders and faults exist when the button is clicked.
    struct Case {
        const char* name;
        Entry entry;
        int code;
        std::function<void()> before;
        CertFacade* facade = nullptr;
    };
    // The cases run in order and share the service and disk, so a case may undo what the one
    // before it did.
    const std::vector<Case> cases {
        { "empty tax number", { "" }, -1, {} },
        { "empty download code", { "91350100UIDC0001X", "" }, -2, {} },
        { "empty check code", { "91350100UIDC0001X", kDownCode, "" }, -3, {} },
        { "check code typed with spaces", { "91350100UIDC0001X", kDownCode, " 1 2" }, -3, {} },
        { "wrong check code", { "91350100UIDC0001X", kDownCode, "99999" }, -3, {} },
        { "tax number with Chinese first", { "9135中 01" }, -10, {} },
        { "download code with Chinese", { "91350100UIDC0001X", "码1 " }, -11, {} },
        { "tax number with a space first", { "9135 中01" }, -12, {} },
        { "download code with a space", { "91350100UIDC0001X", "ab c" }, -13, {} },
        { "no certificate for the tax number", { "91350100UIDCNONE" }, -4, {} },
        { "wrong download code", { "91350100UIDC0001X", "wrong" }, -4,
            [&] { Holder("91350100UIDC0001X", "下载码测试有限公司"); } },
        { "service answers resultCode 0", { "91350100UIDC0002X" }, -4,
            [&] {
                Holder("91350100UIDC0002X", "代码零有限公司");
                Fault("91350100UIDC0002X", "code0");
            } },
        { "service down for the request", { "91350100UIDC0001X" }, -4,
            [&] {
                // times 1: only the next request to the download address gets a 500.
                m_service.SetFault(m_config.certdown, { { "status", "500" }, { "times", "1" } });
            } },
        { "empty archive text", { "91350100UIDC0001X" }, -5,
            [&] {
                // The next answer is replaced by a resultCode "1" with an empty resultMsg, which
                // must give -5.
                m_service.SetFault(m_config.certdown, { { "replace", "1" }, { "times", "1" } },
                    R"({"resultCode":"1","resultMsg":""})");
            } },
        { "downcert cannot take the archive", { "91350100UIDC0001X" }, -6,
            [&] {
                std::filesystem::remove_all(down);
                // A file where the folder was, so the archive cannot be stored and the dialog
                // gives -6.
                platform::ReplaceFileAtomically(down, "a file where the folder belongs");
            } },
        { "corrupt archive", { "91350100UIDC0003X" }, -7,
            [&] {
                // Undoes the previous case: the file goes and MakeCertFolders makes the folders
                // again.
                std::filesystem::remove(down);
                MakeCertFolders();
                Holder("91350100UIDC0003X", "损坏有限公司");
                Fault("91350100UIDC0003X", "corrupt");
            } },
        { "archive without SignCert.cer", { "91350100UIDC0004X" }, -7,
            [&] {
                Holder("91350100UIDC0004X", "缺文件有限公司");
                Fault("91350100UIDC0004X", "missing", "SignCert.cer");
            } },
        { "control not installed", { "91350100UIDC0001X" }, -8, {}, &noControl },
        { "512 certificates listed", { "91350100UIDC0001X" }, -9, {}, &fullFacade },
    };
    for (const Case& c : cases) {
        if (c.before)
            c.before();
        CCertDown dialog(nullptr, c.facade ? *c.facade : m_facade, m_config);
        Fill(dialog, c.entry);
        const std::size_t before = m_tips.Records().size();
        dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertDown::ID_START);
        // Each failing case must add exactly one tip, whatever its code.
        ASSERT_EQ(m_tips.Records().size(), before + 1) << c.name;
        const TipContent tip = m_tips.Records().back().content;
        EXPECT_EQ(tip.message, CertDownTip(c.code).message) << c.name;
        EXPECT_EQ(tip.title, "下载新证书");
        EXPECT_EQ(tip.buttons, 1);
        EXPECT_EQ(dialog.result(), 0) << c.name << ": the dialog stays for another try";
        EXPECT_EQ(framework::FromQt(dialog.Item<CWEEditCtrl>(CCertDown::ID_TAX)->text()), c.entry.taxId)
            << "the entered texts stay";
        // After a failed try the picture still shows what CheckCode returns.
        EXPECT_EQ(framework::FromQt(dialog.Item<CMyStatic>(CCertDown::ID_CHECK_PICTURE)->Text()),
            dialog.CheckCode());
    }
}

TEST_F(CertDownTest, SuccessImportsAndEndsWithOk)
{
    Holder("91350100UIDCOK01X", "下载成功有限公司");
    CCertDown dialog(nullptr, m_facade, m_config);
    // A zero-delay single shot runs once DoModal's loop has started, so the clicks reach a running
    // modal dialog.
    QTimer::singleShot(0, &dialog, [&] {
        Fill(dialog, { "91350100UIDCOK01X" });
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "Enter does not start or end anything";
        dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertDown::ID_START);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(m_tips.Records().empty());
    // After success the archive stays under its tax number in downcert, while none of the set's
    // files is left in the program folder.
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(DownCertDir(), "91350100UIDCOK01X")))
        << "the archive stays in downcert";
    for (const char* name : kCertSetFiles)
        EXPECT_FALSE(platform::FileExists(platform::JoinPath(platform::ProgramDir(), name))) << name;
    // The list is reloaded so that row 0 is the certificate just imported.
    LoadList();
    Cert cert;
    ASSERT_EQ(m_facade.getCertAt(0, cert), 0);
    EXPECT_EQ(cert.taxId, "91350100UIDCOK01X");
    EXPECT_EQ(cert.companyName, "下载成功有限公司");
}

TEST_F(CertDownTest, CancelCloseAndEscEndWithoutOk)
{
    // Way 0 is the Cancel button, 1 the close cross, 2 the Esc key.
    for (int way = 0; way < 3; ++way) {
        CCertDown dialog(nullptr, m_facade, m_config);
        QTimer::singleShot(0, &dialog, [&] {
            if (way == 0)
                dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertDown::ID_CANCEL);
            else if (way == 1)
                dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertPopup::kDefaultCloseId);
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << way;
    }
}

} // namespace
} // namespace certs::uitest
