// PasswordLoginPage (page 5): the password, the failed-login count and the three-minute lock-out.
#pragma once

#include "LoginPage.h"

namespace clouddisk {

// Failures are kept in the store, so every showing starts from the computer's count, not from this
// object's.
class PasswordLoginPage : public LoginPage {
public:
    static constexpr int kFieldLimit = 10;
    // The sixth wrong password starts the lock-out.
    static constexpr int kMaxFailures = 6;
    // Compared with the seconds since the stored failure time.
    static constexpr int kLockoutSeconds = 180;
    // One tick of the lock-out timer, which lowers the minutes by one.
    static constexpr int kMinuteMilliseconds = 60000;
    static constexpr std::string_view kHint = "请输入登录密码";
    static constexpr std::string_view kPageFormat
        = "手机号%s已开通安全云盘服务，请输入开通云盘时系统发送的密码";
    static constexpr std::string_view kEnterPassword = "请输入密码，请再次输入。";
    // The %d takes the chances left, six minus the count.
    static constexpr std::string_view kWrongPassword = "密码输入错误，剩余%d次机会";
    static constexpr std::string_view kLockedOut = "密码输入错误，请在三分钟之后重试！";
    static constexpr std::string_view kRetryInThree = "请在三分钟之后重试";
    static constexpr std::string_view kRetryInTwo = "请在两分钟之后重试";
    static constexpr std::string_view kRetryInOne = "请在一分钟之后重试";
    // The label once the minute counter reaches zero.
    static constexpr std::string_view kLockoutOver = "请输入密码";
    // Shown while the login request runs.
    static constexpr std::string_view kLoggingIn = "正在登录中，请稍等片刻...";

    explicit PasswordLoginPage(LoginContext& context);

    std::string_view BusyText() const override { return kLoggingIn; }
    std::string MainButtonText() const override { return std::string(kLoginHeading); }
    std::string LinkText() const override { return "忘记密码?"; }

    void Prepare() override;
    LoginStep Submit(std::string_view typed) override;
    LoginStep OnResult(int result) override;
    LoginStep Link() override { return ShowPage(kSmsRecovery); }
    // The lock-out's minute timer.
    void OnTimer(int id) override;

    // Mirrors the store's count after each Prepare or result.
    int FailureCount() const { return m_count; }
    // 3 at the lock-out's start, down to 0.
    int LockoutMinutes() const { return m_minutes; }
    bool LockoutCounting() const { return m_counting; }

private:
    void ShowPasswordField();
    void SetLockout(int minutes, std::string_view text);
    void StartLockoutTimer();

    // Re-read from the store by Prepare.
    int m_count = 0;
    // Set with the lock-out text, so the two always agree.
    int m_minutes = 0;
    // Shown as the message while input is off.
    std::string m_lockoutText;
    // True only while the lock-out timer is set, so Prepare neither starts a second timer nor
    // resets the minutes.
    bool m_counting = false;
};

} // namespace clouddisk
