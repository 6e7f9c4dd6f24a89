// MailRecoveryPage (page 8): the password sent again to the e-mail address of the disk.
#pragma once

#include "LoginPage.h"

namespace clouddisk {

// The address is checked on the window's thread, then PasswordByEmail runs off it, and its number
// goes through RecoveryResult.
class MailRecoveryPage : public LoginPage {
public:
    static constexpr std::string_view kPageText = "请填写您开通云盘时使用的邮箱";
    // The label text for result 3.
    static constexpr std::string_view kNoDisk = "您输入的邮箱未开通云盘！";

    explicit MailRecoveryPage(LoginContext& context);

    std::string PageText() const override { return std::string(kPageText); }
    // Shown while the request runs.
    std::string_view BusyText() const override { return kSendingText; }
    std::string MainButtonText() const override { return "将密码发送至邮箱"; }
    std::string LinkText() const override { return "使用手机号找回密码"; }

    LoginStep Submit(std::string_view typed) override;
    LoginStep OnResult(int result) override;
    // Switches to SMS recovery. Page 7 still goes back to the password page, not to this one.
    LoginStep Link() override { return ShowPage(kSmsRecovery); }
};

} // namespace clouddisk
