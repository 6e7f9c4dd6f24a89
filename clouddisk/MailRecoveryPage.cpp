// Page 8: recovery by e-mail.
#include "MailRecoveryPage.h"

#include "CloudLogin.h"
#include "LoginFormats.h"
#include "LoginService.h"

namespace clouddisk {

MailRecoveryPage::MailRecoveryPage(LoginContext& context)
    : LoginPage(context, kMailRecovery)
{
}

LoginStep MailRecoveryPage::Submit(std::string_view typed)
{
    // The flag is set before the checks, so the sent page and its link take the e-mail way even
    // after a refused address.
    m_context.login.recoveryByEmail = true;
    if (typed.empty())
        return Fail(kEnterEmail);
    if (!IsEmailAddress(typed))
        return Fail(kBadEmail);
    // Stored before sending, so the sent page's text names this address when the result is 1.
    m_context.login.SetCurrentEmail(typed);
    return Send(
        [email = std::string(typed)](LoginService& service) { return service.PasswordByEmail(email); });
}

LoginStep MailRecoveryPage::OnResult(int result)
{
    return RecoveryResult(result, kNoDisk);
}

} // namespace clouddisk
