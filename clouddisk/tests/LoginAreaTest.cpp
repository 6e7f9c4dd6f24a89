// The six login pages over a fake service: checks, results, lock-out, countdown and the back rules.
#include "LoginAreaFixture.h"

using namespace clouddisk;

namespace {

// An empty subclass gives these tests their own fixture name over `LoginAreaFixture`.
class LoginAreaTest : public LoginAreaFixture { };

TEST_F(LoginAreaTest, PhonePageShowsTheSavedLoginMasked)
{
    // `Enter` opens on page 4, the phone page.
    area.Enter();
    EXPECT_EQ(area.CurrentPage(), 4);
    EXPECT_EQ(area.Phone().PageText(), PhoneLoginPage::kBuyText);
    EXPECT_EQ(area.Phone().Field().hint, PhoneLoginPage::kHint);
    EXPECT_FALSE(area.Phone().HasSavedLogin());

    // With a saved mobile and password, entering again reads the store. It masks the hint to the
    // first three digits plus eight stars and sets the current mobile from the saved one.
    store.savedMobile = kMobile;
    store.savedPassword = "12345678";
    area.Enter();
    EXPECT_TRUE(area.Phone().HasSavedLogin());
    EXPECT_EQ(area.Phone().Field().hint, "138********");
    EXPECT_EQ(area.Phone().PageText(), PhoneLoginPage::kSavedText);
    EXPECT_EQ(login.CurrentMobile(), kMobile);
}

// The field checks run inside `MainButton` itself. A failing check sets a message and queues no
// request, and `Busy` is true exactly when a request was queued. The placeholder text, and the
// masked hint when a login is saved, both count as nothing typed.
TEST_F(LoginAreaTest, PhonePageChecksTheFieldBeforeSending)
{
    const struct {
        bool saved;
        const char* typed;
        std::string_view message;
    } cases[] = {
        { false, "", LoginPage::kEnterMobile },
        { false, "请填写您的手机号", LoginPage::kEnterMobile },
        { true, "138********", LoginPage::kEnterMobile },
        { false, "1380013800", LoginPage::kBadMobile },
        { false, "12800138000", LoginPage::kBadMobile },
        { true, "13900000000", PhoneLoginPage::kNotSavedMobile },
        { false, "13900000000", "" },
        { true, kMobile, "" },
    };
    for (const auto& c : cases) {
        store.savedMobile = c.saved ? kMobile : "";
        store.savedPassword = c.saved ? "12345678" : "";
        // The recorded calls are cleared so the size check counts only this case's request.
        service.calls.clear();
        area.Enter();
        area.MainButton(c.typed);
        EXPECT_EQ(area.Phone().Message(), c.message) << c.typed;
        EXPECT_EQ(area.Phone().Busy(), c.message.empty()) << c.typed;
        if (c.message.empty()) {
            // Running the queued request sends `LoginWithKey` with the typed mobile, which then
            // becomes the current mobile.
            Finish();
            ASSERT_EQ(service.calls.size(), 1u);
            EXPECT_EQ(service.calls[0], (LoginCall { "LoginWithKey", { c.typed } }));
            EXPECT_EQ(login.CurrentMobile(), c.typed);
        } else {
            EXPECT_TRUE(pending.empty());
        }
    }
}

// Answer 1 leads to the password page, or opens the file area when a login is saved. Answer 0
// always leads to sign-up. Answer -1 stays on page 4 with a timeout message.
TEST_F(LoginAreaTest, KeyLoginLeadsToPasswordSignUpOrTheFilePages)
{
    const struct {
        bool saved;
        int answer;
        int page;
        int fileArea;
        std::string_view message;
    } cases[] = {
        { false, 1, 5, 0, "" },
        { true, 1, 4, 1, "" },
        { false, 0, 6, 0, "" },
        { true, 0, 6, 0, "" },
        { false, -1, 4, 0, LoginPage::kNetworkTimeout },
    };
    for (const auto& c : cases) {
        store.savedMobile = c.saved ? kMobile : "";
        store.savedPassword = c.saved ? "12345678" : "";
        service.answers["LoginWithKey"] = c.answer;
        fileAreaOpened = 0;
        area.Enter();
        Click(kMobile);
        EXPECT_EQ(area.CurrentPage(), c.page) << c.answer;
        EXPECT_EQ(fileAreaOpened, c.fileArea) << c.answer;
        EXPECT_EQ(Shown().Message(), c.message) << c.answer;
        // Only when the file area opens does the phone page stay busy, because it is left hidden
        // in its waiting state.
        EXPECT_EQ(Shown().Busy(), c.fileArea == 1) << c.answer; // hidden behind the file pages
    }
    // Both page texts embed the mobile used by the last key login.
    EXPECT_EQ(
        area.Password().PageText(), "手机号13800138000已开通安全云盘服务，请输入开通云盘时系统发送的密码");
    EXPECT_EQ(area.SignUp().PageText(),
        "手机号码13800138000尚未开通云盘服务，请填写邮箱开通云盘，您的手机会收到一条密码短信，请务必牢记！");
}

// An empty password is refused locally. Answer 0 adds one to the stored failure count, and the
// message shows six minus that count. Answer -1 leaves the count alone. Success clears the count,
// saves the mobile and password, sets `loginSaved` and the current password, and opens the file
// area.
TEST_F(LoginAreaTest, PasswordLoginCountsFailuresAndSavesTheLogin)
{
    area.Enter();
    Click(kMobile);
    ASSERT_EQ(area.CurrentPage(), 5);
    EXPECT_EQ(area.Password().Field().hint, PasswordLoginPage::kHint);

    area.MainButton("");
    EXPECT_EQ(area.Password().Message(), PasswordLoginPage::kEnterPassword);
    service.answers["LoginWithPassword"] = 0;
    Click("87654321");
    EXPECT_EQ(area.Password().Message(), "密码输入错误，剩余5次机会");
    EXPECT_EQ(store.count, 1);
    EXPECT_TRUE(area.Password().InputEnabled());
    service.answers["LoginWithPassword"] = -1;
    Click("87654321");
    EXPECT_EQ(area.Password().Message(), LoginPage::kNetworkTimeout);
    EXPECT_EQ(store.count, 1);

    service.answers["LoginWithPassword"] = 1;
    Click("12345678");
    EXPECT_EQ(service.calls.back(), (LoginCall { "LoginWithPassword", { kMobile, "12345678" } }));
    EXPECT_EQ(fileAreaOpened, 1);
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(store.savedMobile, kMobile);
    EXPECT_EQ(store.savedPassword, "12345678");
    EXPECT_TRUE(login.loginSaved);
    EXPECT_EQ(login.CurrentPassword(), "12345678");
}

TEST_F(LoginAreaTest, ALoginThatCannotBeSavedLeavesTheSavedFlagClear)
{
    // When the store cannot save, the login still opens the file area, but `loginSaved` stays
    // false.
    store.saveWorks = false;
    area.Enter();
    Click(kMobile);
    Click("12345678");
    EXPECT_EQ(fileAreaOpened, 1);
    EXPECT_FALSE(login.loginSaved);
}

TEST_F(LoginAreaTest, SixthWrongPasswordLocksThePageForThreeMinutes)
{
    area.Enter();
    Click(kMobile);
    service.answers["LoginWithPassword"] = 0;
    // The preset count of 4 is picked up by showing page 5 again. The fifth failure then leaves
    // one chance, and the sixth locks the page.
    store.count = 4;
    area.ShowLoginPage(5, false);
    Click("00000000");
    EXPECT_EQ(area.Password().Message(), "密码输入错误，剩余1次机会");
    Click("00000000");
    EXPECT_EQ(area.Password().Message(), PasswordLoginPage::kLockedOut);
    EXPECT_EQ(store.count, 6);
    // The lock-out stores the current time as decimal seconds, disables input and starts a
    // one-minute (60000 ms) timer.
    EXPECT_EQ(store.time, std::to_string(kStart));
    EXPECT_FALSE(area.Password().InputEnabled());
    EXPECT_EQ(timers[LoginTimers::kLockoutTimer], 60000);

    // On each tick the message is computed from the stored time. It shows two minutes at 60 s, one
    // at 120 s and "over" at 180 s, while input stays disabled. At 240 s input is enabled again,
    // the message is cleared and the timer is killed.
    const struct {
        int elapsed;
        std::string_view message;
        bool enabled;
        bool timer;
    } ticks[] = {
        { 60, PasswordLoginPage::kRetryInTwo, false, true },
        { 120, PasswordLoginPage::kRetryInOne, false, true },
        // At 180 seconds the minute counter ends but the lock-out holds for one more minute.
        { 180, PasswordLoginPage::kLockoutOver, false, true },
        { 240, "", true, false },
    };
    for (const auto& tick : ticks) {
        now = kStart + tick.elapsed;
        area.OnTimer(LoginTimers::kLockoutTimer);
        EXPECT_EQ(area.Password().Message(), tick.message) << tick.elapsed;
        EXPECT_EQ(area.Password().InputEnabled(), tick.enabled) << tick.elapsed;
        EXPECT_EQ(TimerRunning(LoginTimers::kLockoutTimer), tick.timer) << tick.elapsed;
        if (tick.elapsed == 60) {
            // Showing the page again at 80 s computes the message from the stored time, so it
            // still says two minutes.
            now = kStart + 80; // shown again while the lock-out counts
            area.ShowLoginPage(5, false);
            EXPECT_EQ(area.Password().Message(), PasswordLoginPage::kRetryInTwo);
        }
    }
    // Unlocking clears the stored count and restores the normal hint.
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(area.Password().Field().hint, PasswordLoginPage::kHint);
}

// A new `LoginArea` reads the lock-out from the store. Input comes back only after more than 180 s
// (181 here). Between 0 and 180 s the minutes shown are 3 minus the whole minutes elapsed: 30→3,
// 80→3-1=2, 150→3-2=1. While input is disabled the timer runs and the count stays 6.
TEST_F(LoginAreaTest, ALockOutSurvivesARestart)
{
    const struct {
        int elapsed;
        std::string_view message;
        int minutes;
        bool enabled;
    } cases[] = {
        { 30, PasswordLoginPage::kRetryInThree, 3, false },
        { 80, PasswordLoginPage::kRetryInTwo, 2, false },
        { 150, PasswordLoginPage::kRetryInOne, 1, false },
        { 0, "", 0, false }, // exactly 0 and 180 seconds set no minute counter
        { 180, "", 0, false },
        { 181, "", 0, true },
    };
    for (const auto& c : cases) {
        store.count = 6;
        store.time = std::to_string(kStart - c.elapsed);
        // Timers are cleared so `TimerRunning` reflects only the restarted area.
        timers.clear();
        LoginArea restarted(
            login, store, service, [this] { return now; }, Hooks());
        restarted.ShowLoginPage(5, true);
        EXPECT_EQ(restarted.Password().Message(), c.message) << c.elapsed;
        EXPECT_EQ(restarted.Password().LockoutMinutes(), c.minutes) << c.elapsed;
        EXPECT_EQ(restarted.Password().InputEnabled(), c.enabled) << c.elapsed;
        EXPECT_EQ(TimerRunning(LoginTimers::kLockoutTimer), !c.enabled) << c.elapsed;
        EXPECT_EQ(store.count, c.enabled ? 0 : 6) << c.elapsed;
    }

    store.count = 6;
    store.time.reset(); // no time of the last failure: the page is left as it was
    LoginArea restarted(
        login, store, service, [this] { return now; }, Hooks());
    restarted.ShowLoginPage(5, true);
    EXPECT_TRUE(restarted.Password().InputEnabled());
    EXPECT_EQ(restarted.Password().Field().serial, 0);
    EXPECT_EQ(store.count, 6);
}

TEST_F(LoginAreaTest, SignUpChecksTheAddressAndReadsTheResult)
{
    // The tariff text set here is sent as the third `SignUp` argument.
    login.SetTariffText("91350100MA8T2K4X1Q");
    area.Enter();
    service.answers["LoginWithKey"] = 0;
    Click(kMobile);
    ASSERT_EQ(area.CurrentPage(), 6);

    // 38 letters plus 13 for "@velmora.test" make 51 characters. That is refused with the same
    // message as an empty field, and no request is queued.
    const std::string longAddress = std::string(38, 'a') + "@velmora.test"; // 51 characters
    const struct {
        std::string typed;
        std::string_view message;
    } checks[] = {
        { "", LoginPage::kEnterEmail },
        { longAddress, LoginPage::kEnterEmail },
        { "demo@velmora", LoginPage::kBadEmail },
    };
    for (const auto& check : checks) {
        area.MainButton(check.typed);
        EXPECT_EQ(area.SignUp().Message(), check.message) << check.typed;
        EXPECT_TRUE(pending.empty());
    }

    // Answers 0, 3 and -1 keep the sign-up page with their own messages. Answer 1 moves to the
    // password page, and `Busy` is cleared in every case.
    const struct {
        int answer;
        int page;
        std::string_view message;
    } results[] = {
        { 0, 6, SignUpPage::kSignUpFailed },
        { 3, 6, SignUpPage::kEmailTaken },
        { -1, 6, LoginPage::kNetworkTimeout },
        { 1, 5, "" },
    };
    for (const auto& result : results) {
        service.answers["SignUp"] = result.answer;
        Click(kEmail);
        EXPECT_EQ(area.CurrentPage(), result.page) << result.answer;
        EXPECT_EQ(Shown().Message(), result.message) << result.answer;
        EXPECT_FALSE(Shown().Busy());
    }
    EXPECT_EQ(service.calls.back(), (LoginCall { "SignUp", { kMobile, kEmail, "91350100MA8T2K4X1Q" } }));
    EXPECT_EQ(login.CurrentEmail(), kEmail);
    // After a successful sign-up, back from the password page leads to sign-up, and the address
    // becomes the current email.
    EXPECT_EQ(area.Navigation().BackPage(5), 6);
}

// Page 7 recovers by SMS and page 8 by email. Showing one sets `recoveryByEmail`. Answer 3 gives a
// "no disk" message specific to each page. Answer 1 leads to page 9, whose back page is 5, not the
// recovery page.
TEST_F(LoginAreaTest, RecoveryBySmsAndByEmail)
{
    const struct {
        int page;
        const char* typed;
        const char* request;
        bool byEmail;
        std::string_view noDisk;
    } ways[] = {
        { 7, kMobile, "PasswordBySms", false, SmsRecoveryPage::kNoDisk },
        { 8, kEmail, "PasswordByEmail", true, MailRecoveryPage::kNoDisk },
    };
    for (const auto& way : ways) {
        area.ShowLoginPage(way.page, true);
        area.MainButton("");
        EXPECT_EQ(Shown().Message(), way.byEmail ? LoginPage::kEnterEmail : LoginPage::kEnterMobile);
        EXPECT_EQ(login.recoveryByEmail, way.byEmail);
        area.MainButton(way.byEmail ? "demo" : "123");
        EXPECT_EQ(Shown().Message(), way.byEmail ? LoginPage::kBadEmail : LoginPage::kBadMobile);
        const struct {
            int answer;
            int page;
            std::string_view message;
        } results[] = {
            { 0, way.page, LoginPage::kServerFailed },
            { 3, way.page, way.noDisk },
            { -1, way.page, LoginPage::kNetworkTimeout },
            { 1, 9, "" },
        };
        for (const auto& result : results) {
            service.answers[way.request] = result.answer;
            Click(way.typed);
            EXPECT_EQ(service.calls.back(), (LoginCall { way.request, { way.typed } }));
            EXPECT_EQ(area.CurrentPage(), result.page) << way.request << result.answer;
            EXPECT_EQ(Shown().Message(), result.message) << way.request << result.answer;
        }
        EXPECT_EQ(area.Navigation().BackPage(9), 5);
    }
    // The email way ran last, so the sent page names the address and its link offers recovery by
    // mobile.
    EXPECT_EQ(area.Sent().PageText(),
        "登录密码已经发送到(demo@velmora.test), "
        "请注意查收！\n如果您邮箱未收到邮件，您还可以使用手机找回密码!");
    EXPECT_EQ(area.Sent().LinkText(), PasswordSentPage::kByMobile);
}

TEST_F(LoginAreaTest, SentPageCountsDownThenOffersToSendAgain)
{
    area.ShowLoginPage(7, true);
    Click(kMobile);
    ASSERT_EQ(area.CurrentPage(), 9);
    PasswordSentPage& sent = area.Sent();
    EXPECT_EQ(sent.PageText(),
        "登录密码已经发送到(13800138000), 请注意查收！\n如果您手机未收到短信，您还可以使用邮箱找回密码!");
    EXPECT_EQ(sent.LinkText(), PasswordSentPage::kByEmail);
    EXPECT_EQ(sent.CountdownText(), PasswordSentPage::kCountdownStart);
    EXPECT_EQ(sent.MainButtonText(), PasswordSentPage::kGoLogin);
    // The countdown ticks once per second.
    EXPECT_EQ(timers[LoginTimers::kCountdownTimer], 1000);

    area.OnTimer(LoginTimers::kCountdownTimer);
    EXPECT_EQ(sent.CountdownText(), "59秒后重新发送密码");
    // Ticks 2 to 59 are 58 more, 59 in total, leaving one second.
    for (int tick = 2; tick < 60; ++tick)
        area.OnTimer(LoginTimers::kCountdownTimer);
    EXPECT_EQ(sent.CountdownText(), "1秒后重新发送密码");
    EXPECT_EQ(sent.MainButtonText(), PasswordSentPage::kGoLogin);
    // The 60th tick ends the count: the main button offers to send again and the timer is killed.
    area.OnTimer(LoginTimers::kCountdownTimer); // "0秒后重新发送密码" for an instant
    EXPECT_EQ(sent.CountdownText(), PasswordSentPage::kNothingArrived);
    EXPECT_EQ(sent.MainButtonText(), PasswordSentPage::kSendAgain);
    EXPECT_FALSE(TimerRunning(LoginTimers::kCountdownTimer));

    // Sending again runs the SMS page's request with its mobile, and the countdown starts over.
    service.calls.clear();
    // Sending again shows page 7 busy and uses the stored mobile. `Seconds()` reads 59 straight
    // after, with no tick yet.
    area.MainButton("");
    EXPECT_EQ(area.CurrentPage(), 7);
    EXPECT_TRUE(area.SmsRecovery().Busy());
    Finish();
    EXPECT_EQ(service.calls, (std::vector<LoginCall> { { "PasswordBySms", { kMobile } } }));
    EXPECT_EQ(area.CurrentPage(), 9);
    EXPECT_EQ(sent.Seconds(), 59);
    EXPECT_TRUE(TimerRunning(LoginTimers::kCountdownTimer));

    // "去登录" from the first second on.
    area.MainButton("");
    EXPECT_EQ(area.CurrentPage(), 5);
    EXPECT_FALSE(TimerRunning(LoginTimers::kCountdownTimer));
}

// After an email recovery, sending again goes back to page 8 with the address restored in its
// field.
TEST_F(LoginAreaTest, SentPageSendsAgainByEmailWithTheAddressInItsField)
{
    area.ShowLoginPage(8, true);
    Click(kEmail);
    for (int tick = 0; tick < 60; ++tick)
        area.OnTimer(LoginTimers::kCountdownTimer);
    ASSERT_EQ(area.Sent().MainButtonText(), PasswordSentPage::kSendAgain);
    service.calls.clear();
    area.MainButton("");
    EXPECT_EQ(area.CurrentPage(), 8);
    EXPECT_EQ(area.MailRecovery().Field().text, kEmail);
    Finish();
    EXPECT_EQ(service.calls, (std::vector<LoginCall> { { "PasswordByEmail", { kEmail } } }));
    EXPECT_EQ(area.CurrentPage(), 9);

    // The sent page's link leads to SMS recovery, kills the timer and resets `Seconds()` to 59.
    area.LinkButton();
    EXPECT_EQ(area.CurrentPage(), 7);
    EXPECT_FALSE(TimerRunning(LoginTimers::kCountdownTimer));
    EXPECT_EQ(area.Sent().Seconds(), 59);
}

// Page 5 links to SMS recovery, and the two recovery pages link to each other. Page 4's link
// leaves the page unchanged.
TEST_F(LoginAreaTest, LinksBetweenThePages)
{
    const struct {
        int from;
        int to;
    } links[] = { { 5, 7 }, { 7, 8 }, { 8, 7 } };
    for (const auto& link : links) {
        area.ShowLoginPage(link.from, true);
        area.LinkButton();
        EXPECT_EQ(area.CurrentPage(), link.to) << link.from;
    }
    area.ShowLoginPage(4, true);
    area.LinkButton();
    EXPECT_EQ(area.CurrentPage(), 4);
}

// Every page reached from page 5 has 5 as its back page, and page 5 goes back to 4. Back from 4
// calls the leave hook and sets the current page to 0.
TEST_F(LoginAreaTest, BackAlwaysLeadsOutOfTheArea)
{
    area.Enter();
    Click(kMobile); // 5, back 4
    area.LinkButton(); // 7, back 5
    area.LinkButton(); // 8, back 5
    Click(kEmail); // 9, back 5
    area.MainButton(""); // "去登录": 5 again, still back to 4
    EXPECT_EQ(area.CurrentPage(), 5);
    const int trail[] = { 4 };
    for (int page : trail) {
        area.Back();
        EXPECT_EQ(area.CurrentPage(), page);
    }
    area.Back();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(area.CurrentPage(), 0);

    // A network failure shows page 4 again without making it its own back page.
    area.Enter();
    service.answers["LoginWithKey"] = -1;
    Click(kMobile);
    area.Back();
    EXPECT_EQ(left, 2);

    // Coming back after leaving by another way starts over at page 4.
    service.answers["LoginWithKey"] = 1;
    area.Enter();
    Click(kMobile);
    area.LinkButton(); // 7
    // Entering again while on page 7 drops the trail, so one back from page 4 leaves the area.
    area.Enter();
    area.Back();
    EXPECT_EQ(left, 3);
}

// A result delivered after `Back` is ignored: the page stays 0 and the file area never opens.
TEST_F(LoginAreaTest, BackDropsTheResultOfTheRunningRequest)
{
    area.Enter();
    area.MainButton(kMobile);
    EXPECT_TRUE(area.Phone().Busy());
    area.Back();
    EXPECT_EQ(left, 1);
    Finish();
    EXPECT_EQ(area.CurrentPage(), 0);
    EXPECT_EQ(fileAreaOpened, 0);

    // A page shown again by back leaves its busy view.
    area.Enter();
    Click(kMobile);
    area.LinkButton(); // 7
    // Going back from a busy page 7 ignores its later result. Page 7 is not busy when shown again.
    area.MainButton(kMobile);
    area.Back();
    EXPECT_EQ(area.CurrentPage(), 5);
    Finish();
    EXPECT_EQ(area.CurrentPage(), 5);
    area.LinkButton();
    EXPECT_FALSE(area.SmsRecovery().Busy());
}

// Pages outside 4 to 9 are ignored by `ShowLoginPage`, which leaves page 4 showing, and `Page`
// returns null for them.
TEST_F(LoginAreaTest, PagesOutsideTheAreaShowNothing)
{
    area.Enter();
    for (int page : { 0, 3, 10, -1 }) {
        area.ShowLoginPage(page, true);
        EXPECT_EQ(area.CurrentPage(), 4);
        EXPECT_EQ(area.Page(page), nullptr);
    }
}

} // namespace
