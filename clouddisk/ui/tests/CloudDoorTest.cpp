// The value-added services page and the cloud disk's door offscreen against caservice: the service check,
// login by key and by password, sign-up, recovery with its countdown, the saved login and the back rules.
#include "CloudDoorFixture.h"

#include "clouddisk/ui/IncrementSelDlg.h"
#include "clouddisk/ui/YunpanBuy.h"
#include "controls/AreaStaticButton.h"
#include "controls/HyperLinker.h"
#include "controls/PictureEx.h"
#include "controls/testsupport/TipScript.h"
#include "envcheck/SysInfo.h"
#include "framework/ShellOpen.h"
#include "voucher/ui/PrintAuthDlg.h"
#include "voucher/ui/PrintDlg.h"

#include <QTest>

using namespace clouddisk;

namespace {

class CloudDoorTest : public CloudDoorFixture { };

// The selection view's two tiles each open their own view, and choosing a view number that does
// not exist leaves CurrentView at -1.
TEST_F(CloudDoorTest, TilesSwitchTheViews)
{
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_SELECTION);
    auto* vouchers = page->SelectionView()->Item<CAreaStaticButton>(CIncrementSelDlg::kVoucherTile);
    auto* cloud = page->SelectionView()->Item<CAreaStaticButton>(CIncrementSelDlg::kCloudTile);
    ASSERT_NE(vouchers, nullptr);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(vouchers->geometry(), QRect(35, 93, 345, 164));
    EXPECT_EQ(cloud->geometry(), QRect(390, 93, 345, 164));

    uitest::Click(vouchers, vouchers->rect().center());
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_VOUCHERS);
    auto* number = page->VoucherView()->AuthPage()->Item<CWEEditCtrl>(CPrintAuthDlg::ID_NUMBER);
    ASSERT_NE(number, nullptr);
    // A value typed here shows whether the voucher view keeps its state when it is left and opened
    // again.
    number->setText("91320100MA1XDEMO01");
    page->ShowSelectionView();
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_SELECTION);
    // The voucher view is the same one again, as it was left.
    uitest::Click(vouchers, vouchers->rect().center());
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_VOUCHERS);
    EXPECT_EQ(number->text(), "91320100MA1XDEMO01");
    page->ShowSelectionView();
    uitest::Click(cloud, cloud->rect().center());
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_CLOUD);
    EXPECT_TRUE(WaitUntil([this] { return !Cloud().Checking(); }));
    page->ShowView(7);
    EXPECT_EQ(page->CurrentView(), -1);
}

TEST_F(CloudDoorTest, NoCertificateOpensTheBuyPageWithoutARequest)
{
    EXPECT_EQ(OpenCloud(), CLOUD_PAGE_BUY);
    EXPECT_TRUE(Cloud().BuyPage()->isVisible());
    EXPECT_FALSE(Login().isVisible());
    EXPECT_EQ(TariffRequests(), 0);

    std::vector<std::string> opened;
    // The hook records each target and returns true, so nothing opens. Resetting it with an empty
    // function afterwards restores normal opening for later tests.
    framework::SetShellOpenHook([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    auto* buy = Cloud().BuyPage();
    Click(buy->Item<CStaticButton>(CYunpanBuy::kBuyId));
    auto* link = buy->Item<CHyperLinker>(CYunpanBuy::kSiteLinkId);
    uitest::Click(link, link->rect().center());
    framework::SetShellOpenHook({});
    // The buy button opens config.newCertURL, and the site link opens its own address while
    // showing it without the scheme.
    EXPECT_EQ(opened, (std::vector<std::string> { config.newCertURL, "http://ca.velmora.example" }));
    EXPECT_EQ(framework::FromQt(link->Text()), "ca.velmora.example");

    Click(buy->Item<CStaticButton>(CYunpanBuy::kBackId));
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_SELECTION);
}

// One tariff request covers every certificate in the list. TariffText joins their tax numbers in
// list order with commas: after the second certificate is added, the text is the refused number, a
// comma, then the accepted one, and two opens make two requests.
TEST_F(CloudDoorTest, TheTariffCheckDecidesTheFirstPage)
{
    AddCertificate(kTaxWithout);
    EXPECT_EQ(OpenCloud(), CLOUD_PAGE_BUY);
    EXPECT_EQ(ProcessLogin().TariffText(), kTaxWithout);

    AddCertificate(kTaxWithService);
    EXPECT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    EXPECT_EQ(ProcessLogin().TariffText(), std::string(kTaxWithout) + "," + kTaxWithService);
    EXPECT_TRUE(Login().isVisible());
    // Login page 4 is where the mobile number is entered. A passed check opens it first.
    EXPECT_EQ(Login().CurrentPage(), 4);
    EXPECT_TRUE(Dialog(4).isVisible());
    EXPECT_EQ(TariffRequests(), 2);

    // A failed check reads as "not bought".
    server.SetFault(kTariffPath, { { "status", "500" } });
    EXPECT_EQ(OpenCloud(), CLOUD_PAGE_BUY);
    server.ClearFaults();
}

// A login that is already marked skips the service check, so the file pages show at once and no
// tariff request is sent.
TEST_F(CloudDoorTest, WhileLoggedInTheFilePagesOpenAtOnce)
{
    AddCertificate(kTaxWithService);
    ProcessLogin().loggedIn = true;
    page->ShowView(CIncrementDlg::VIEW_CLOUD);
    EXPECT_FALSE(Cloud().Checking());
    EXPECT_EQ(Cloud().CurrentPage(), CLOUD_PAGE_FILES);
    EXPECT_EQ(TariffRequests(), 0);
}

TEST_F(CloudDoorTest, KeyLoginThenPasswordWrongAndRight)
{
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    EXPECT_EQ(Dialog(4).Field()->maxLength(), 11);
    TypeAndClick(kDemoMobile);
    ASSERT_EQ(Login().CurrentPage(), 5);
    CWEEditCtrl* password = Dialog(5).Field();
    EXPECT_EQ(password->maxLength(), 10);
    EXPECT_EQ(framework::FromQt(password->text()), PasswordLoginPage::kHint);
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal); // the hint shows unmasked

    const std::string right = Password(kDemoMobile);
    // Picks a wrong password that always differs from the right one.
    QTest::keyClicks(password, right == "00000000" ? "11111111" : "00000000");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password); // masked from the first key on
    ClickMain();
    // After one wrong password the stored error count is 1, and the message reports the remaining
    // tries.
    EXPECT_EQ(Message(5), "密码输入错误，剩余5次机会");
    EXPECT_EQ(CSysInfo().GetLoginErrorCount(), 1);

    password->clear();
    QTest::keyClicks(password, framework::ToQt(right));
    ClickMain();
    EXPECT_EQ(Cloud().CurrentPage(), CLOUD_PAGE_FILES);
    EXPECT_TRUE(Cloud().FilePages()->isVisible());
    EXPECT_FALSE(Login().isVisible());
    // The file area took the saved-login flag for its certificate backup.
    EXPECT_FALSE(ProcessLogin().loginSaved);
    EXPECT_EQ(CSysInfo().GetLoginErrorCount(), 0);
    std::string mobile;
    std::string saved;
    // The right password resets the error count and saves the mobile and password that LoadLogin
    // returns.
    ASSERT_EQ(CSysInfo().LoadLogin(mobile, saved), 1);
    EXPECT_EQ(mobile, kDemoMobile);
    EXPECT_EQ(saved, right);
}

TEST_F(CloudDoorTest, TheSixthWrongPasswordLocksThePage)
{
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    std::int64_t now = 1700000000;
    // The clock reads `now` by reference, so changing `now` later moves the page's idea of the
    // time.
    Login().SetClock([&now] { return now; });
    // With five errors already stored, the next wrong password is the sixth and locks the page.
    CSysInfo().SetLoginErrorCount(5);
    TypeAndClick(kDemoMobile);
    ASSERT_EQ(Login().CurrentPage(), 5);
    const std::string right = Password(kDemoMobile);
    TypeAndClick(right == "00000000" ? "11111111" : "00000000");
    EXPECT_EQ(Message(5), PasswordLoginPage::kLockedOut);
    EXPECT_FALSE(Dialog(5).Field()->isEnabled());
    EXPECT_FALSE(Dialog(5).MainButton()->isEnabled());
    std::string time;
    // The lock time is stored as the clock's seconds, in text.
    ASSERT_EQ(CSysInfo().GetLoginErrorTime(time), 0);
    EXPECT_EQ(time, "1700000000");

    // The table traces the lock from the stored time. At 60 s and 80 s the page shows kRetryInTwo,
    // at 120 s kRetryInOne, and at 181 s the message clears and the page unlocks.
    const struct {
        int elapsed;
        bool tick; // the minute timer fires, or the page is shown again
        std::string_view message;
    } steps[] = {
        { 60, true, PasswordLoginPage::kRetryInTwo },
        { 80, false, PasswordLoginPage::kRetryInTwo },
        { 120, true, PasswordLoginPage::kRetryInOne },
        { 181, true, "" },
    };
    for (const auto& step : steps) {
        now = 1700000000 + step.elapsed;
        // A timer tick and a fresh showing of the page must both recompute the message from the
        // clock.
        if (step.tick)
            Login().OnTimer(LoginTimers::kLockoutTimer);
        else
            Login().ShowLoginPage(5, false);
        EXPECT_EQ(Message(5), step.message) << step.elapsed;
    }
    EXPECT_TRUE(Dialog(5).Field()->isEnabled());
    EXPECT_TRUE(Dialog(5).MainButton()->isEnabled());
    // Lifting the lock also clears the stored error count.
    EXPECT_EQ(CSysInfo().GetLoginErrorCount(), 0);
}

TEST_F(CloudDoorTest, SignUpANewDiskAndAnAddressThatHasOne)
{
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    TypeAndClick("13912345678");
    // A mobile the service does not know goes to sign-up on page 6, where an email is asked for.
    ASSERT_EQ(Login().CurrentPage(), 6);
    TypeAndClick("new.owner@velmora.test");
    EXPECT_EQ(Message(6), LoginPage::kBadEmail); // "." is not a word character before "@"
    TypeAndClick("newowner@velmora.test");
    EXPECT_EQ(Login().CurrentPage(), 5);
    // Sign-up creates the account with an 8-character password and moves on to the password page.
    EXPECT_EQ(Password("13912345678").size(), 8u);

    auto* back = Login().Item<CStaticButton>(CYPLoginNavDlg::kBackId);
    Click(back); // 6
    Click(back); // 4
    EXPECT_EQ(Login().CurrentPage(), 4);
    TypeAndClick("13912345679");
    ASSERT_EQ(Login().CurrentPage(), 6);
    TypeAndClick("newowner@velmora.test");
    // A different mobile with an email that already has a disk gets kEmailTaken and stays on page
    // 6 with its field shown.
    EXPECT_EQ(Message(6), SignUpPage::kEmailTaken);
    EXPECT_TRUE(Dialog(6).Field()->isVisible());
}

TEST_F(CloudDoorTest, RecoveryBySmsAndByEmailWithTheCountdown)
{
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    TypeAndClick(kDemoMobile);
    ClickLink(); // "忘记密码?"
    ASSERT_EQ(Login().CurrentPage(), 7);
    // Sends are counted against this baseline, so earlier sends to the shared demo account do not
    // matter.
    const int sentBefore = Sent(kDemoMobile);
    TypeAndClick(kDemoMobile);
    ASSERT_EQ(Login().CurrentPage(), 9);
    EXPECT_EQ(Sent(kDemoMobile), sentBefore + 1);
    EXPECT_EQ(Message(9), PasswordSentPage::kCountdownStart);
    EXPECT_EQ(framework::FromQt(Dialog(9).MainButton()->Text()), PasswordSentPage::kGoLogin);
    EXPECT_EQ(framework::FromQt(Dialog(9).LinkButton()->Text()), PasswordSentPage::kByEmail);

    // One tick moves the countdown from its start text to 59 seconds. Ticks 2 to 60 finish it, and
    // the main button becomes kSendAgain.
    Login().OnTimer(LoginTimers::kCountdownTimer);
    EXPECT_EQ(Message(9), "59秒后重新发送密码");
    for (int tick = 2; tick <= 60; ++tick)
        Login().OnTimer(LoginTimers::kCountdownTimer);
    EXPECT_EQ(Message(9), PasswordSentPage::kNothingArrived);
    EXPECT_EQ(framework::FromQt(Dialog(9).MainButton()->Text()), PasswordSentPage::kSendAgain);
    ClickMain(); // "再次发送" by SMS
    EXPECT_EQ(Login().CurrentPage(), 9);
    EXPECT_EQ(Sent(kDemoMobile), sentBefore + 2);

    ClickLink(); // "使用邮箱找回密码"
    // The link on page 9 leads to email recovery on page 8. An address without a disk gets
    // kNoDisk; the demo address sends the password and returns to page 9, whose link then offers
    // kByMobile.
    ASSERT_EQ(Login().CurrentPage(), 8);
    TypeAndClick("nobody@velmora.test");
    EXPECT_EQ(Message(8), MailRecoveryPage::kNoDisk);
    TypeAndClick(kDemoEmail);
    ASSERT_EQ(Login().CurrentPage(), 9);
    EXPECT_EQ(Sent(kDemoMobile), sentBefore + 3);
    EXPECT_EQ(framework::FromQt(Dialog(9).LinkButton()->Text()), PasswordSentPage::kByMobile);

    ClickMain(); // "去登录"
    EXPECT_EQ(Login().CurrentPage(), 5);
}

// Each case shows its page afresh, clears the field, and submits. A format error must keep the
// page and show the expected message. A 10-digit number and an 11-digit one starting with 12 both
// count as bad mobiles, and the long address expects kEnterEmail rather than kBadEmail.
TEST_F(CloudDoorTest, HintsAndFormatChecks)
{
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    EXPECT_EQ(framework::FromQt(Dialog(4).Field()->text()), PhoneLoginPage::kHint);
    const struct {
        int page;
        std::string typed;
        std::string_view message;
    } cases[] = {
        { 4, "", LoginPage::kEnterMobile },
        { 4, "1380013800", LoginPage::kBadMobile },
        { 4, "12800138000", LoginPage::kBadMobile },
        { 7, "", LoginPage::kEnterMobile },
        { 7, "abcdefghijk", LoginPage::kBadMobile },
        { 8, "", LoginPage::kEnterEmail },
        { 8, "demo@velmora", LoginPage::kBadEmail },
        { 6, std::string(38, 'a') + "@velmora.test", LoginPage::kEnterEmail },
        { 6, "demo.velmora.test", LoginPage::kBadEmail },
        { 5, "", PasswordLoginPage::kEnterPassword },
    };
    for (const auto& c : cases) {
        Login().ShowLoginPage(c.page, true);
        Dialog(c.page).Field()->clear();
        TypeAndClick(c.typed);
        EXPECT_EQ(Login().CurrentPage(), c.page) << c.typed;
        EXPECT_EQ(Message(c.page), c.message) << c.page << " " << c.typed;
    }
    // The format errors add no tariff request to the one OpenCloud made.
    EXPECT_EQ(TariffRequests(), 1);
}

TEST_F(CloudDoorTest, TheSavedLoginShowsMaskedAndOpensTheDiskWithTheMobileAlone)
{
    ASSERT_EQ(CSysInfo().SaveLogin(kDemoMobile, "12345678"), 0);
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    // A saved login shows the mobile masked: its first three digits, then eight asterisks. The
    // field reports this as a hint.
    EXPECT_EQ(framework::FromQt(Dialog(4).Field()->text()), "138********");
    EXPECT_TRUE(Dialog(4).Field()->IsShowingHint());
    ClickMain();
    // Because the masked text is only a hint, clicking at once counts as no mobile entered.
    EXPECT_EQ(Message(4), LoginPage::kEnterMobile);
    TypeAndClick("13900000000");
    // With a saved login, any other mobile gets kNotSavedMobile, while the saved one opens the
    // files without asking for a password.
    EXPECT_EQ(Message(4), PhoneLoginPage::kNotSavedMobile);
    TypeAndClick(kDemoMobile);
    EXPECT_EQ(Cloud().CurrentPage(), CLOUD_PAGE_FILES);
    EXPECT_EQ(ProcessLogin().CurrentMobile(), kDemoMobile);
}

// The file area reads the door's service and goes back to the login pages when the user logs out.
TEST_F(CloudDoorTest, TheFileAreaOpensOnTheDoorsServiceAndLogsOutToTheLoginPages)
{
    // Records every message box. Finding none after the login shows the file list request raised
    // no error popup.
    CTipScript tips;
    ASSERT_EQ(CSysInfo().SaveLogin(kDemoMobile, "12345678"), 0);
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    TypeAndClick(kDemoMobile);
    ASSERT_EQ(Cloud().CurrentPage(), CLOUD_PAGE_FILES);
    CYPFileNavDlg& files = *Cloud().FilePages();
    EXPECT_TRUE(files.isVisible());
    EXPECT_TRUE(tips.Records().empty()); // the list request reached the service
    // CanUse holds the space grant the service returned for the demo account, as text.
    EXPECT_EQ(ProcessFileList().CanUse(), "1073741824");
    EXPECT_TRUE(ProcessLogin().loggedIn);

    QWidget* logout = files.GetDlgItem(CYPFileNavDlg::ID_LOGOUT);
    ASSERT_NE(logout, nullptr);
    uitest::Click(logout, logout->rect().center());
    EXPECT_FALSE(ProcessLogin().loggedIn);
    EXPECT_EQ(Cloud().CurrentPage(), CLOUD_PAGE_LOGIN);
    EXPECT_TRUE(Login().isVisible());
    EXPECT_FALSE(files.isVisible());
}

// The request is both delayed and failed. The click goes through uitest::Click directly rather
// than the fixture's Click, so the busy state can be checked before waiting.
TEST_F(CloudDoorTest, BusyViewAndANetworkFailure)
{
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    const char* path = "/corvane/yunpan/loginWithKey.action";
    server.SetFault(path, { { "delay", "1500" }, { "status", "500" } });
    CLoginPageDlg& phone = Dialog(4);
    phone.Field()->setText(kDemoMobile);
    uitest::Click(phone.MainButton(), phone.MainButton()->rect().center());
    // While the request runs, the field, button and label hide behind a playing animation. After
    // the failure, page 4 comes back with kNetworkTimeout.
    EXPECT_FALSE(phone.Field()->isVisible());
    EXPECT_FALSE(phone.MainButton()->isVisible());
    EXPECT_FALSE(phone.Label()->isVisible());
    EXPECT_TRUE(phone.Animation()->isVisible());
    EXPECT_TRUE(phone.Animation()->IsPlaying());
    EXPECT_TRUE(WaitUntil([this] { return Login().RequestsRunning() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Login().CurrentPage(), 4);
    EXPECT_EQ(Message(4), LoginPage::kNetworkTimeout);
    EXPECT_TRUE(phone.Field()->isVisible());
    EXPECT_FALSE(phone.Animation()->isVisible());
    server.ClearFaults();
}

TEST_F(CloudDoorTest, BackReturnsThroughThePagesToTheSelection)
{
    AddCertificate(kTaxWithService);
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    // The trailing numbers are the pages reached. Back retraces them from 8 to 5 to 4, then leaves
    // to the selection view.
    TypeAndClick(kDemoMobile); // 5
    ClickLink(); // 7
    ClickLink(); // 8
    auto* back = Login().Item<CStaticButton>(CYPLoginNavDlg::kBackId);
    Click(back);
    EXPECT_EQ(Login().CurrentPage(), 5);
    Click(back);
    EXPECT_EQ(Login().CurrentPage(), 4);
    Click(back);
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_SELECTION);

    // A request running when back is clicked never switches the page.
    ASSERT_EQ(OpenCloud(), CLOUD_PAGE_LOGIN);
    // The delay keeps the login request running while back is clicked. Its late reply must not
    // switch the page, which the test expects to stay at 0 with the selection view shown.
    server.SetFault("/corvane/yunpan/loginWithKey.action", { { "delay", "800" } });
    Dialog(4).Field()->setText(kDemoMobile);
    uitest::Click(Dialog(4).MainButton(), Dialog(4).MainButton()->rect().center());
    uitest::Click(back, back->rect().center());
    EXPECT_TRUE(WaitUntil([this] { return Login().RequestsRunning() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Login().CurrentPage(), 0);
    EXPECT_EQ(page->CurrentView(), CIncrementDlg::VIEW_SELECTION);
    server.ClearFaults();
}

} // namespace
