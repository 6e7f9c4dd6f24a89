// SignUpPage (page 6): opens a disk for a mobile that has none, with an e-mail address.
#pragma once

#include "LoginPage.h"

namespace clouddisk {

class SignUpPage : public LoginPage {
public:
    // Submit measures the typed address in FieldLength units against this limit before it checks
    // the address form.
    static constexpr std::size_t kMaxEmailLength = 50;
    // PageText puts the current mobile number in place of the %s.
    static constexpr std::string_view kPageFormat = "手机号码%s尚未开通云盘服务，请填写邮箱开通云盘，"
                                                    "您的手机会收到一条密码短信，请务必牢记！";
    static constexpr std::string_view kNotice = "重要提示：手机号和邮箱用于找回密码，请牢记！";
    static constexpr std::string_view kSignUpFailed = "注册失败！";
    static constexpr std::string_view kEmailTaken = "您输入的邮箱已经开通了安全云盘!";
    // BusyText shows this while the sign-up request is pending.
    static constexpr std::string_view kSigningUp = "正在注册，请稍等...";

    explicit SignUpPage(LoginContext& context);

    std::string PageText() const override;
    std::string_view BusyText() const override { return kSigningUp; }
    std::string MainButtonText() const override { return "开通安全云盘"; }

    LoginStep Submit(std::string_view typed) override;
    // Maps the service's sign-up code to the password page or to one of the failure texts.
    LoginStep OnResult(int result) override;
};

} // namespace clouddisk
