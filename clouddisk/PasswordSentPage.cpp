// Page 9: the countdown runs from the preparation; the main button logs in while it runs, sends again after.
#include "PasswordSentPage.h"

#include "CloudLogin.h"

namespace clouddisk {

PasswordSentPage::PasswordSentPage(LoginContext& context)
    : LoginPage(context, kSent)
{
}

std::string PasswordSentPage::PageText() const
{
    const bool byEmail = m_context.login.recoveryByEmail;
    const std::string to = byEmail ? m_context.login.CurrentEmail() : m_context.login.CurrentMobile();
    return FormatText(kSentFormat, to) + "\n" + std::string(byEmail ? kNoMailHint : kNoSmsHint);
}

void PasswordSentPage::Prepare()
{
    LoginPage::Prepare();
    m_linkText = m_context.login.recoveryByEmail ? kByMobile : kByEmail;
    m_countdownText = kCountdownStart;
    m_mainText = kGoLogin;
    // Each sending starts a full countdown, and the button does what it reads from the first second.
    m_seconds = kFirstSecond;
    m_counting = true;
    m_context.timers.SetTimer(LoginTimers::kCountdownTimer, kSecondMilliseconds);
}

void PasswordSentPage::OnTimer(int id)
{
    if (id != LoginTimers::kCountdownTimer)
        return;
    m_countdownText = FormatText(kCountdownFormat, m_seconds);
    if (m_seconds < 1) {
        m_counting = false;
        m_seconds = kFirstSecond;
        m_context.timers.KillTimer(LoginTimers::kCountdownTimer);
        m_mainText = kSendAgain;
        m_countdownText = kNothingArrived;
    } else {
        m_counting = true;
        --m_seconds;
    }
}

void PasswordSentPage::StopCountdown()
{
    m_context.timers.KillTimer(LoginTimers::kCountdownTimer);
    m_seconds = kFirstSecond;
}

LoginStep PasswordSentPage::Submit(std::string_view)
{
    if (m_counting) {
        StopCountdown();
        return ShowPage(kPassword);
    }
    LoginStep step;
    if (m_context.login.recoveryByEmail) {
        step = ShowPage(kMailRecovery);
        step.field = m_context.login.CurrentEmail();
        step.submit = step.field;
    } else {
        // The mobile page's field still holds the mobile it sent to, which is the current one.
        step = ShowPage(kSmsRecovery);
        step.submit = m_context.login.CurrentMobile();
    }
    return step;
}

LoginStep PasswordSentPage::Link()
{
    StopCountdown();
    return ShowPage(m_context.login.recoveryByEmail ? kSmsRecovery : kMailRecovery);
}

} // namespace clouddisk
