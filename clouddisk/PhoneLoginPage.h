// PhoneLoginPage (page 4): the mobile number, with the remembered login of this computer.
#pragma once

#include "LoginPage.h"

namespace clouddisk {

// Prepare decides whether a record was found, and Submit and OnResult follow that decision.
class PhoneLoginPage : public LoginPage {
public:
    // The length of a mobile number.
    static constexpr int kFieldLimit = 11;
    static constexpr std::string_view kHint = "请填写您的手机号";
    // The page text when a login is remembered.
    static constexpr std::string_view kSavedText = "您本机已开通安全云盘，直接输入开通云盘的手机号即可登录";
    // The page text when none is.
    static constexpr std::string_view kBuyText
        = "企业需要购买云服务并将证书导入到证书助手中进行管理才可以使用安全云盘。";
    // Shown when the typed mobile differs from the remembered one.
    static constexpr std::string_view kNotSavedMobile = "您输入的手机号不正确，请再次输入。";
    static constexpr std::string_view kLoggingIn = "正在登录中，请稍等片刻...";

    explicit PhoneLoginPage(LoginContext& context);

    std::string_view BusyText() const override { return kLoggingIn; }
    std::string MainButtonText() const override { return std::string(kLoginHeading); }

    void Prepare() override;
    LoginStep Submit(std::string_view typed) override;
    LoginStep OnResult(int result) override;

    // As read by the last Prepare.
    bool HasSavedLogin() const { return m_saved; }
    // Empty when no login is remembered.
    const std::string& SavedMobile() const { return m_savedMobile; }

private:
    bool m_saved = false;
    // Compared in full by Submit and shown masked in the field.
    std::string m_savedMobile;
};

} // namespace clouddisk
