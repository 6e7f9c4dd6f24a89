// The taxpayer login page against the voucher service: the lookup and its outcomes, masked contacts, the
// SMS code and the identity check that leads to the voucher page.
#include "VoucherUiFixture.h"

#include "voucher/AuthenticatedTaxpayer.h"

#include "controls/BitComboBox.h"
#include "controls/MyStatic.h"
#include "framework/QtText.h"

namespace voucher::ui::tests {
namespace {

// The contacts and code requests, which the tests fault or count.
constexpr const char* kContactsPath = "/corvane/printvoucher/getEPMessage.action";
constexpr const char* kCodePath = "/corvane/printvoucher/getMessageCode.action";
// Tips() entries are expected to read as this title followed by the message.
constexpr const char* kTitle = "纳税人登录|";

// Looks up the controls of the login page by their ids, and types and presses as a user would.
class PrintAuthDlgTest : public VoucherUiFixture {
protected:
    CBitComboBox* Contacts() const { return Auth()->Item<CBitComboBox>(CPrintAuthDlg::ID_CONTACTS); }
    // The text of every entry in the contacts box, placeholder included.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < Contacts()->count(); ++i)
            entries.push_back(framework::FromQt(Contacts()->itemText(i)));
        return entries;
    }
    void Confirm(const QString& number)
    {
        Type(Auth(), CPrintAuthDlg::ID_NUMBER, number);
        Press(Auth(), CPrintAuthDlg::ID_CONFIRM);
    }
};

// The only entry in the box at the start and after each reset.
const std::vector<std::string> kPlaceholderOnly = { "请选择登录人信息" };

// On a new view the login page is visible, both fields show their grey hints, and the page covers
// the whole view.
TEST_F(PrintAuthDlgTest, StartsWithHintsAndThePlaceholder)
{
    EXPECT_EQ(m_view->CurrentPage(), CPrintDlg::PAGE_LOGIN);
    EXPECT_TRUE(Auth()->isVisible());
    EXPECT_FALSE(Msg()->isVisible());
    auto* number = Auth()->Item<CWEEditCtrl>(CPrintAuthDlg::ID_NUMBER);
    EXPECT_TRUE(number->IsShowingHint());
    EXPECT_EQ(number->text(), QStringLiteral("请先输入纳税人识别码并点击确认！"));
    EXPECT_EQ(number->CurrentTextColour(), 0xA6A6A6u);
    EXPECT_EQ(Auth()->Item<CWEEditCtrl>(CPrintAuthDlg::ID_CODE)->text(),
        QStringLiteral("可直接输入上一次的验证码"));
    EXPECT_EQ(Entries(), kPlaceholderOnly);
    EXPECT_TRUE(Contacts()->ShowsPlaceholder());
    EXPECT_EQ(Auth()->geometry(), m_view->rect());
}

// Each case first fills the list with three entries so that a failure's reset to the placeholder
// can be seen; an empty message means success.
TEST_F(PrintAuthDlgTest, ConfirmShowsEachOutcomeAndResetsTheListAfterAFailure)
{
    const std::string failed = "获取登录人信息失败，请核对纳税人识别号输入是否正确后重试！";
    const struct {
        const char* name;
        const char* number;
        std::map<std::string, std::string> fault;
        std::string body;
        std::string message;
    } cases[] = {
        { "found (1)", kTaxpayer, {}, {}, "" },
        { "nobody (0)", "91320100NOBODY", {}, {}, failed },
        { "empty parameter (2)", kTaxpayer, { { "replace", "1" }, { "times", "1" } }, R"({"result":"2"})",
            "参数不能为空，请稍后重试！" },
        { "other result", kTaxpayer, { { "replace", "1" }, { "times", "1" } }, R"({"result":"7"})",
            "服务器返回信息失败，请稍后重试！" },
        { "network failure", kTaxpayer, { { "status", "500" }, { "times", "1" } }, {},
            "获取登录人信息失败，网络超时，请稍后重试！" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Confirm(QString::fromUtf8(kTaxpayer)); // a full list first, so that a reset shows
        ASSERT_EQ(Entries().size(), 3u);
        // The fault is set after the first Confirm so that it hits this case's own lookup, not the
        // one that filled the list.
        if (!c.fault.empty())
            m_service.SetFault(kContactsPath, c.fault, c.body);
        // The tip count taken before the lookup shows whether this case added a tip.
        const std::size_t before = m_tips.Records().size();
        Confirm(QString::fromUtf8(c.number));
        const std::vector<std::string> tips = Tips();
        // A success adds no tip, shows the masked mobiles with the first one selected, and records
        // the taxpayer's number and company name.
        if (c.message.empty()) {
            EXPECT_EQ(tips.size(), before);
            EXPECT_EQ(Entries(),
                (std::vector<std::string> {
                    "139****0002 报税人号码", "139****0003 财务负责人号码", "139****0001 企业法人" }));
            EXPECT_FALSE(Contacts()->ShowsPlaceholder());
            EXPECT_EQ(Contacts()->currentIndex(), 0);
            EXPECT_EQ(AuthenticatedTaxpayerNumber(), kTaxpayer);
            EXPECT_EQ(AuthenticatedCompanyName(), "Norvale示范科技有限公司");
        } else {
            ASSERT_EQ(tips.size(), before + 1);
            EXPECT_EQ(tips.back(), kTitle + c.message);
            EXPECT_EQ(Entries(), kPlaceholderOnly);
            EXPECT_TRUE(Contacts()->ShowsPlaceholder());
        }
    }
    // The last tip has a single button with the ShowTip caption.
    EXPECT_EQ(m_tips.Records().back().content.firstText, "确  认");
    EXPECT_EQ(m_tips.Records().back().content.buttons, 1);
}

// A field that still shows its hint and a number containing "-" each give a tip and send no
// request; the field keeps 20 of the 21 digits typed.
TEST_F(PrintAuthDlgTest, NumbersThatAreNotSentAndTheFieldsLimit)
{
    Press(Auth(), CPrintAuthDlg::ID_CONFIRM); // the hint is still shown
    Confirm(QStringLiteral("91320100-MA1XDEMO01"));
    EXPECT_EQ(Tips(),
        (std::vector<std::string> { std::string(kTitle) + "请输入纳税人识别码！",
            std::string(kTitle) + "请输入正确的纳税人识别码。" }));
    EXPECT_EQ(Requests(kContactsPath).size(), 0u);

    Type(Auth(), CPrintAuthDlg::ID_NUMBER, QStringLiteral("913201000000000000001"));
    EXPECT_EQ(Auth()->Item<CWEEditCtrl>(CPrintAuthDlg::ID_NUMBER)->text().size(), 20);
}

// A 10-digit mobile and an empty mobile are listed with only their role text; with the first entry
// selected, asking for a code sends nothing, while entry 2 gets a 6-character code.
TEST_F(PrintAuthDlgTest, ShortAndEmptyMobilesShowTheirSuffixAloneAndGetNoCode)
{
    Confirm(QStringLiteral("91320200MA1XDEMO02")); // mobiles "1391111333", "" and "13911112222"
    EXPECT_EQ(
        Entries(), (std::vector<std::string> { " 报税人号码", " 财务负责人号码", "139****2222 企业法人" }));
    Press(Auth(), CPrintAuthDlg::ID_GET_CODE);
    EXPECT_EQ(Tips().back(),
        std::string(kTitle) + "获取登录人信息失败，请核对纳税人识别号输入是否正确，然后重试！");
    EXPECT_EQ(Requests(kCodePath).size(), 0u);

    Contacts()->setCurrentIndex(2);
    Press(Auth(), CPrintAuthDlg::ID_GET_CODE);
    EXPECT_EQ(Tips().back(), std::string(kTitle) + "验证码获取成功！");
    EXPECT_EQ(SentCode("13911112222").size(), 6u);
}

// Without a lookup, asking for a code and authenticating only show tips, send no request and stay
// on the login page.
TEST_F(PrintAuthDlgTest, CodeAndIdentityCheckNeedALookupFirst)
{
    Press(Auth(), CPrintAuthDlg::ID_GET_CODE);
    Type(Auth(), CPrintAuthDlg::ID_CODE, QStringLiteral("123456"));
    Press(Auth(), CPrintAuthDlg::ID_AUTHENTICATE);
    EXPECT_EQ(Tips(),
        (std::vector<std::string> {
            std::string(kTitle) + "获取登录人信息失败，请核对纳税人识别号输入是否正确，然后重试！",
            std::string(kTitle) + "请先输入纳税人识别码并点击确认！" }));
    EXPECT_EQ(Requests("").size(), 0u);
    EXPECT_EQ(m_view->CurrentPage(), CPrintDlg::PAGE_LOGIN);
}

// The first authenticate, with the code field still showing its hint, sends no check, so only two
// identity checks are expected: the wrong code and then the right one.
TEST_F(PrintAuthDlgTest, AWrongCodeFailsAndTheRightOneOpensTheVoucherPage)
{
    Confirm(QString::fromUtf8(kTaxpayer));
    Press(Auth(), CPrintAuthDlg::ID_AUTHENTICATE); // the code field still shows its hint
    Press(Auth(), CPrintAuthDlg::ID_GET_CODE);
    const std::string code = SentCode("13900000002");
    ASSERT_EQ(code.size(), 6u);
    Type(Auth(), CPrintAuthDlg::ID_CODE,
        code == "000000" ? QStringLiteral("111111") : QStringLiteral("000000"));
    Press(Auth(), CPrintAuthDlg::ID_AUTHENTICATE);
    EXPECT_EQ(Tips(),
        (std::vector<std::string> { std::string(kTitle) + "请输入验证码！",
            std::string(kTitle) + "验证码获取成功！", std::string(kTitle) + "用户身份认证失败！" }));
    EXPECT_EQ(m_view->CurrentPage(), CPrintDlg::PAGE_LOGIN);

    Type(Auth(), CPrintAuthDlg::ID_CODE, QString::fromStdString(code));
    Press(Auth(), CPrintAuthDlg::ID_AUTHENTICATE);
    // A successful check adds no tip, so three tips remain.
    EXPECT_EQ(Tips().size(), 3u);
    EXPECT_EQ(m_view->CurrentPage(), CPrintDlg::PAGE_VOUCHERS);
    EXPECT_FALSE(Auth()->isVisible());
    EXPECT_TRUE(Msg()->isVisible());
    EXPECT_EQ(Msg()->Item<CMyStatic>(CPrintMsgDlg::ID_COMPANY)->Text(),
        QStringLiteral("企业名称：Norvale示范科技有限公司"));
    const Json::Value checks = Requests("/corvane/printvoucher/authIdentity.action");
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_NE(checks[1]["target"].asString().find(
                  "identity=" + std::string(kTaxpayer) + "&mobile=13900000002&password=" + code),
        std::string::npos);
}

// Logging out after the list has arrived resets both fields and the contacts, and the same view
// stays registered.
TEST_F(PrintAuthDlgTest, CancellingTheAuthenticationResetsTheLoginPage)
{
    LogIn();
    ASSERT_EQ(m_view->CurrentPage(), CPrintDlg::PAGE_VOUCHERS);
    // The test waits until the query has ended and the list is shown before it presses logout.
    ASSERT_TRUE(
        WaitUntil([&] { return !Msg()->IsQuerying() && Msg()->DisplayState() == VoucherPage::LIST_SHOWN; }));
    Press(Msg(), CPrintMsgDlg::ID_LOGOUT);
    EXPECT_EQ(m_view->CurrentPage(), CPrintDlg::PAGE_LOGIN);
    EXPECT_TRUE(Auth()->isVisible());
    EXPECT_TRUE(Auth()->Item<CWEEditCtrl>(CPrintAuthDlg::ID_NUMBER)->IsShowingHint());
    EXPECT_TRUE(Auth()->Item<CWEEditCtrl>(CPrintAuthDlg::ID_CODE)->IsShowingHint());
    EXPECT_EQ(Entries(), kPlaceholderOnly);
    EXPECT_EQ(CPrintDlg::Instance(), m_view.get());
}

} // namespace
} // namespace voucher::ui::tests
