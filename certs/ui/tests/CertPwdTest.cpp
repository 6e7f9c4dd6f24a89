// The password dialog: its entries, the four checks in their order, and the control's answer.
#include "certs/ui/CertPwd.h"
#include "CertUiFixture.h"
#include "certs/tests/FakeControl.h"
#include "controls/WEEditCtrl.h"

#include <QTest>

#include <gtest/gtest.h>

namespace certs::uitest {
namespace {

using framework::IDCANCEL;
using framework::IDOK;
using framework::WM_SKINBUTTON_CLICK;

class CertPwdTest : public CertUiFixture {
protected:
    static void Enter(
        CCertPwd& dialog, const QString& current, const QString& newPin, const QString& confirmation)
    {
        dialog.Item<CWEEditCtrl>(CCertPwd::ID_CURRENT)->setText(current);
        dialog.Item<CWEEditCtrl>(CCertPwd::ID_NEW)->setText(newPin);
        dialog.Item<CWEEditCtrl>(CCertPwd::ID_CONFIRM)->setText(confirmation);
    }
    static QString Text(const CCertPwd& dialog, int id) { return dialog.Item<CWEEditCtrl>(id)->text(); }

    // Declared before m_fakeFacade so the fake and its list exist when the facade is built from
    // them.
    test::FakeControl m_fake;
    CertList m_fakeList;
    CertFacade m_fakeFacade { &m_fake, m_fakeList };
};

TEST_F(CertPwdTest, EntriesAreMaskedDigitsOfEight)
{
    CCertPwd dialog(nullptr, m_fakeFacade, "9135");
    dialog.show();
    for (int id : { CCertPwd::ID_CURRENT, CCertPwd::ID_NEW, CCertPwd::ID_CONFIRM }) {
        CWEEditCtrl* edit = dialog.Item<CWEEditCtrl>(id);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->maxLength(), 8);
        edit->setFocus();
        QTest::keyClicks(edit, "12a3456789");
        EXPECT_EQ(edit->text(), QStringLiteral("12345678")) << "letters are not taken, at most 8 digits";
    }
}

TEST_F(CertPwdTest, FourChecksInTheirOrderKeepTheDialogOpen)
{
    struct Case {
        QString current, newPin, confirmation;
        const char* message;
    };
    // The cases follow the order of the checks, each passing the earlier ones: "1234567" twice
    // passes the match check and fails on length.
    const Case cases[] = {
        { "", "12345678", "12345678", "密码不可为空" }, { "24682468", "12345678", "", "密码不可为空" },
        { "24682468", "12345678", "87654321", "新密码和确认密码不一致" },
        { "24682468", "1234567", "1234567", "新密码必须为8位" },
        { "24682468", "1234a678", "1234a678",
            "新密码必须为8位数字" }, // pasted: the edit takes digits only when typed
    };
    CCertPwd dialog(nullptr, m_fakeFacade, "9135");
    dialog.show();
    // One dialog takes every case in turn, since a refused change leaves it open.
    for (const Case& c : cases) {
        Enter(dialog, c.current, c.newPin, c.confirmation);
        dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertPwd::ID_CHANGE);
        ASSERT_FALSE(m_tips.Records().empty());
        const TipContent tip = m_tips.Records().back().content;
        EXPECT_EQ(tip.message, c.message);
        EXPECT_EQ(tip.title, "修改密码");
        EXPECT_EQ(tip.firstText, "确  认");
        EXPECT_EQ(dialog.result(), 0) << c.message;
        EXPECT_EQ(Text(dialog, CCertPwd::ID_NEW), c.newPin) << "the entries stay";
    }
    // No refused entry reached the control.
    EXPECT_TRUE(m_fake.calls.empty()) << "the control is not asked";

    // A current password of "x" passes: only the new password's form is checked, and "x" goes to
    // the control as typed.
    Enter(dialog, "x", "12345678", "12345678");
    dialog.ConfirmChange();
    EXPECT_EQ(m_fake.calls, std::vector<std::string> { "ResetPin(30583058,9135,x,12345678)" })
        << "the current password's form is the control's affair";
    EXPECT_EQ(dialog.result(), IDOK);
}

TEST_F(CertPwdTest, WrongCurrentPasswordAnsweredByTheControl)
{
    // A file certificate under this tax number, so the fixture's m_facade and its control judge
    // the current password.
    InstallFileCert("91350100UIPWD001X", "密码错误测试有限公司");
    CCertPwd dialog(nullptr, m_facade, "91350100UIPWD001X");
    dialog.show();
    Enter(dialog, "11112222", "13572468", "13572468");
    dialog.ConfirmChange();
    ASSERT_EQ(m_tips.Records().size(), 1u);
    EXPECT_TRUE(m_tips.Records()[0].content.message.starts_with("##")) << "the control's text as it stands";
    EXPECT_NE(m_tips.Records()[0].content.message.find("密码"), std::string::npos);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Text(dialog, CCertPwd::ID_CURRENT), QStringLiteral("11112222"));

    // The second try with the right password ends with OK and adds no tip.
    dialog.Item<CWEEditCtrl>(CCertPwd::ID_CURRENT)->setText("24682468");
    dialog.ConfirmChange();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(m_tips.Records().size(), 1u) << "the page, not the dialog, reports the success";

    // With the fake control reporting itself not installed, the dialog shows that message instead
    // of asking it.
    m_fake.installed = false;
    CCertPwd noControl(nullptr, m_fakeFacade, "9135");
    Enter(noControl, "24682468", "13572468", "13572468");
    noControl.ConfirmChange();
    EXPECT_EQ(m_tips.Records().back().content.message, "证书控件未安装");
}

TEST_F(CertPwdTest, CloseAndEscEndWithoutOkEnterDoesNot)
{
    // The first way is the close button; the second presses Enter, then Esc, in one run.
    for (const auto& end : std::vector<std::function<void(CCertPwd&)>> {
             [](CCertPwd& d) { d.SendMessage(WM_SKINBUTTON_CLICK, 0, CCertPwd::ID_CLOSE); },
             [](CCertPwd& d) {
                 QTest::keyClick(&d, Qt::Key_Return);
                 EXPECT_TRUE(d.isVisible()) << "Enter ends nothing";
                 QTest::keyClick(&d, Qt::Key_Escape);
             } }) {
        CCertPwd dialog(nullptr, m_fakeFacade, "9135");
        // The zero-delay shot runs end inside DoModal's loop, so its result is what DoModal
        // returns.
        QTimer::singleShot(0, &dialog, [&] { end(dialog); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

} // namespace
} // namespace certs::uitest
