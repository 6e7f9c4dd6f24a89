// Page 7: recovery by SMS.
#include "SmsRecoveryPage.h"

#include "CloudLogin.h"
#include "LoginFormats.h"
#include "LoginService.h"

namespace clouddisk {

SmsRecoveryPage::SmsRecoveryPage(LoginContext& context)
    : LoginPage(context, kSmsRecovery)
{
}

LoginStep SmsRecoveryPage::Submit(std::string_view typed)
{
    // The flag is cleared before any input check, so even a refused number leaves the login marked
    // as recovering by SMS.
    m_context.login.recoveryByEmail = false;
    if (typed.empty())
        return Fail(kEnterMobile);
    if (!IsMobileNumber(typed))
        return Fail(kBadMobile);
    m_context.login.SetCurrentMobile(typed);
    return Send(
        [mobile = std::string(typed)](LoginService& service) { return service.PasswordBySms(mobile); });
}

LoginStep SmsRecoveryPage::OnResult(int result)
{
    // RecoveryResult is given this page's text for a mobile that has no disk.
    return RecoveryResult(result, kNoDisk);
}

} // namespace clouddisk
