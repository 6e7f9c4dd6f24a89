// SmsRecoveryPage (page 7): the password sent again by SMS to the mobile of the disk.
#pragma once

#include "LoginPage.h"

namespace clouddisk {

class SmsRecoveryPage : public LoginPage {
public:
    static constexpr int kFieldLimit = 11;
    static constexpr std::string_view kPageText = "请填写您开通云盘时使用的手机号";
    // Passed to RecoveryResult for the no-disk case.
    static constexpr std::string_view kNoDisk = "您输入的手机号未开通云盘！";

    explicit SmsRecoveryPage(LoginContext& context);

    // Unlike the sign-up page, this text does not depend on the current mobile.
    std::string PageText() const override { return std::string(kPageText); }
    std::string_view BusyText() const override { return kSendingText; }
    std::string MainButtonText() const override { return "将密码发送至手机"; }
    std::string LinkText() const override { return "使用邮箱找回密码"; }

    LoginStep Submit(std::string_view typed) override;
    LoginStep OnResult(int result) override;
    // The link switches to e-mail recovery without sending a request.
    LoginStep Link() override { return ShowPage(kMailRecovery); }
};

} // namespace clouddisk
