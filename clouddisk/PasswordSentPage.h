// PasswordSentPage (page 9): the password was sent; a countdown before it can be sent again.
#pragma once

#include "LoginPage.h"

namespace clouddisk {

class PasswordSentPage : public LoginPage {
public:
    static constexpr int kFirstSecond = 59;
    static constexpr int kSecondMilliseconds = 1000;
    static constexpr std::string_view kSentFormat = "登录密码已经发送到(%s), 请注意查收！";
    static constexpr std::string_view kNoMailHint = "如果您邮箱未收到邮件，您还可以使用手机找回密码!";
    static constexpr std::string_view kNoSmsHint = "如果您手机未收到短信，您还可以使用邮箱找回密码!";
    static constexpr std::string_view kCountdownFormat = "%d秒后重新发送密码";
    static constexpr std::string_view kCountdownStart = "60秒后重新发送密码";
    static constexpr std::string_view kNothingArrived = "如果没有收到密码可点击再次发送";
    static constexpr std::string_view kGoLogin = "去登录";
    static constexpr std::string_view kSendAgain = "再次发送";
    static constexpr std::string_view kByMobile = "使用手机号找回密码";
    static constexpr std::string_view kByEmail = "使用邮箱找回密码";

    explicit PasswordSentPage(LoginContext& context);

    // Where the password went, and the other way to recover it (two lines).
    std::string PageText() const override;
    std::string MainButtonText() const override { return m_mainText; }
    std::string LinkText() const override { return m_linkText; }
    const std::string& CountdownText() const { return m_countdownText; }

    void Prepare() override;
    // "去登录" while counting, "再次发送" after it.
    LoginStep Submit(std::string_view typed) override;
    LoginStep Link() override;
    // The countdown's second timer.
    void OnTimer(int id) override;

    int Seconds() const { return m_seconds; }
    bool Counting() const { return m_counting; }

private:
    void StopCountdown();

    int m_seconds = kFirstSecond;
    bool m_counting = false;
    std::string m_mainText { kGoLogin };
    std::string m_linkText;
    std::string m_countdownText;
};

} // namespace clouddisk
