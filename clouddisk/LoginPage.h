// LoginPage: the state one login page shows (texts, busy view, message, field) and its reactions.
#pragma once

#include "LoginContext.h"
#include "LoginStep.h"

#include <string>
#include <string_view>

namespace clouddisk {

// Lives on the window's thread; requests leave it only as the values a SEND step captured.
class LoginPage {
public:
    static constexpr int kPhone = 4;
    static constexpr int kPassword = 5;
    static constexpr int kSignUp = 6;
    static constexpr int kSmsRecovery = 7;
    static constexpr int kMailRecovery = 8;
    static constexpr int kSent = 9;

    static constexpr std::string_view kLoginHeading = "登录安全云盘";
    static constexpr std::string_view kRecoveryHeading = "找回密码";
    static constexpr std::string_view kNetworkTimeout = "网络超时，请检查网络后重试！";
    static constexpr std::string_view kEnterMobile = "请输入手机号";
    static constexpr std::string_view kBadMobile = "您输入的手机号格式不正确";
    static constexpr std::string_view kEnterEmail = "请输入邮箱";
    static constexpr std::string_view kBadEmail = "您输入的邮箱格式不正确";
    static constexpr std::string_view kServerFailed = "服务器返回失败！";
    static constexpr std::string_view kSendingText = "正在发送，请稍等...";

    // What preparation or a step put into the field: a grey hint, or a text; `serial` counts the changes.
    struct FieldChange {
        int serial = 0;
        std::string hint;
        std::string text;
    };

    LoginPage(LoginContext& context, int number);
    virtual ~LoginPage() = default;
    LoginPage(const LoginPage&) = delete;
    LoginPage& operator=(const LoginPage&) = delete;

    int Number() const { return m_number; }
    std::string_view Heading() const { return m_number <= kSignUp ? kLoginHeading : kRecoveryHeading; }
    virtual std::string PageText() const { return m_pageText; }
    virtual std::string_view BusyText() const { return {}; }
    virtual std::string MainButtonText() const = 0;
    // Empty for a page without a link button.
    virtual std::string LinkText() const { return {}; }

    // Each time the page is shown: leaves the busy view and clears the message.
    virtual void Prepare();
    // The main button, with the field's typed text (empty while the hint shows).
    virtual LoginStep Submit(std::string_view typed) = 0;
    // The result of the request a SEND step started.
    virtual LoginStep OnResult(int result);
    virtual LoginStep Link() { return {}; }
    virtual void OnTimer(int) { }

    bool Busy() const { return m_busy; }
    const std::string& Message() const { return m_message; }
    void SetMessage(std::string_view message) { m_message = message; }
    // The field and the main button take input (false during a lock-out).
    bool InputEnabled() const { return m_inputEnabled; }
    const FieldChange& Field() const { return m_field; }
    void SetFieldText(std::string_view text);

protected:
    LoginStep Send(std::function<int(LoginService&)> request);
    // Leaves the busy view with `message` in the label.
    LoginStep Fail(std::string_view message);
    static LoginStep ShowPage(int page);
    // A recovery request's result: 1 shows the sent page, 3 means no disk for what was typed.
    LoginStep RecoveryResult(int result, std::string_view noDisk);
    void SetHint(std::string_view hint);
    void SetPageText(std::string text) { m_pageText = std::move(text); }
    void SetInputEnabled(bool enabled) { m_inputEnabled = enabled; }

    LoginContext& m_context;

private:
    int m_number;
    bool m_busy = false;
    bool m_inputEnabled = true;
    std::string m_message;
    std::string m_pageText;
    FieldChange m_field;
};

// printf-style texts of the pages with one argument.
std::string FormatText(std::string_view format, std::string_view argument);
std::string FormatText(std::string_view format, int argument);

} // namespace clouddisk
