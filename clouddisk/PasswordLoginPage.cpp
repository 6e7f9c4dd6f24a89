// Page 5: six wrong passwords on this computer lock the page for three minutes, across restarts.
#include "PasswordLoginPage.h"

#include "CloudLogin.h"
#include "LoginService.h"
#include "LoginStore.h"
#include "crypto/Wipe.h"
#include "platform/Text.h"

#include <memory>

namespace clouddisk {
namespace {

// The password a request carries, wiped when the request is dropped.
struct WipedText {
    std::string text;
    // Wiped when the last owner, the request function or a copy of it, is destroyed, whether the
    // request ran or was dropped.
    ~WipedText() { crypto::Wipe(text); }
};

} // namespace

PasswordLoginPage::PasswordLoginPage(LoginContext& context)
    : LoginPage(context, kPassword)
{
}

void PasswordLoginPage::ShowPasswordField()
{
    // Input goes back on after a lock-out.
    SetInputEnabled(true);
    SetPageText(FormatText(kPageFormat, m_context.login.CurrentMobile()));
    SetHint(kHint);
}

void PasswordLoginPage::SetLockout(int minutes, std::string_view text)
{
    m_minutes = minutes;
    m_lockoutText = text;
}

void PasswordLoginPage::StartLockoutTimer()
{
    m_counting = true;
    // The timer repeats every minute, and each tick lowers the minutes in OnTimer.
    m_context.timers.SetTimer(LoginTimers::kLockoutTimer, kMinuteMilliseconds);
}

void PasswordLoginPage::Prepare()
{
    LoginPage::Prepare();
    // The count is read from the store on each showing, so failures from earlier runs on this
    // computer still count.
    m_count = m_context.store.GetLoginErrorCount();
    if (m_count < kMaxFailures) {
        ShowPasswordField();
        return;
    }
    std::string time;
    if (m_context.store.GetLoginErrorTime(time) != 0)
        return;
    // The stored text is the decimal seconds OnResult wrote. Stored 1000 and now 1075 give 75,
    // which means two minutes left.
    const std::int64_t elapsed = m_context.now() - platform::ParseLeadingInteger(time);
    if (elapsed > kLockoutSeconds) {
        // The lock-out is over: its timer stops too, or it would reset the field every minute.
        if (m_counting) {
            m_counting = false;
            m_context.timers.KillTimer(LoginTimers::kLockoutTimer);
        }
        m_count = 0;
        m_context.store.SetLoginErrorCount(0);
        ShowPasswordField();
        return;
    }
    // While the timer runs, its minutes and text stand. Only a showing without it, such as after a
    // restart, derives them from the elapsed time.
    if (!m_counting) {
        // At exactly 0 and 180 seconds the minute counter keeps its value.
        if (elapsed > 0 && elapsed < 60)
            SetLockout(3, kRetryInThree);
        else if (elapsed >= 60 && elapsed < 120)
            SetLockout(2, kRetryInTwo);
        else if (elapsed >= 120 && elapsed < kLockoutSeconds)
            SetLockout(1, kRetryInOne);
        StartLockoutTimer();
    }
    // The lock-out text replaces the message Prepare cleared.
    SetMessage(m_lockoutText);
    SetInputEnabled(false);
}

LoginStep PasswordLoginPage::Submit(std::string_view typed)
{
    // The hint's own text counts as empty too.
    if (typed.empty() || typed == kHint)
        return Fail(kEnterPassword);
    m_context.login.SetCurrentPassword(typed);
    // std::function needs a copyable callable, so the password is shared rather than moved in.
    auto password = std::make_shared<WipedText>(WipedText { std::string(typed) });
    // The mobile is captured at the click, so a later change of the current mobile does not reach
    // the request.
    return Send([mobile = m_context.login.CurrentMobile(), password](
                    LoginService& service) { return service.LoginWithPassword(mobile, password->text); });
}

LoginStep PasswordLoginPage::OnResult(int result)
{
    if (result == 1) {
        // The copy is only for saving and is wiped right after.
        std::string password = m_context.login.CurrentPassword();
        if (m_context.store.SaveLogin(m_context.login.CurrentMobile(), password) == 0)
            m_context.login.loginSaved = true;
        crypto::Wipe(password);
        m_count = 0;
        m_context.store.SetLoginErrorCount(0);
        LoginStep step;
        step.kind = LoginStep::OPEN_FILE_AREA;
        return step;
    }
    // Only 0 counts as a failure. -1 and other numbers leave the count alone.
    if (result != 0)
        return Fail(kNetworkTimeout);
    // Count 4 becomes 5 and the message shows 1 chance left. Count 5 becomes 6 and the lock-out
    // starts.
    m_context.store.SetLoginErrorCount(++m_count);
    if (m_count < kMaxFailures)
        return Fail(FormatText(kWrongPassword, kMaxFailures - m_count));
    // Prepare reads this time back to measure the lock-out, after a restart too.
    m_context.store.SetLoginErrorTime(std::to_string(m_context.now()));
    SetLockout(3, kRetryInThree);
    StartLockoutTimer();
    SetInputEnabled(false);
    return Fail(kLockedOut);
}

void PasswordLoginPage::OnTimer(int id)
{
    if (id != LoginTimers::kLockoutTimer)
        return;
    // 3 goes to 2 and 2 to 1, each with its text; at 0 the text says the lock-out is over and the
    // timer stops.
    --m_minutes;
    if (m_minutes == 0) {
        m_lockoutText = kLockoutOver;
        m_counting = false;
        m_context.timers.KillTimer(LoginTimers::kLockoutTimer);
    } else if (m_minutes == 1) {
        m_lockoutText = kRetryInOne;
    } else if (m_minutes == 2) {
        m_lockoutText = kRetryInTwo;
    }
    // Prepare then checks the store again. Once more than 180 seconds have passed, the count
    // resets and the field returns; otherwise the current lock-out text shows.
    Prepare();
}

} // namespace clouddisk
