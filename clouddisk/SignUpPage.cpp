// Page 6: the sign-up sends the mobile, the e-mail address and the tariff text; the password comes by SMS.
#include "SignUpPage.h"

#include "CloudLogin.h"
#include "LoginFormats.h"
#include "LoginService.h"

namespace clouddisk {

SignUpPage::SignUpPage(LoginContext& context)
    : LoginPage(context, kSignUp)
{
}

std::string SignUpPage::PageText() const
{
    return FormatText(kPageFormat, m_context.login.CurrentMobile());
}

LoginStep SignUpPage::Submit(std::string_view typed)
{
    // An empty field and one longer than kMaxEmailLength in FieldLength units both get the "enter
    // e-mail" prompt; only a field within the limit is checked for address form.
    if (typed.empty() || FieldLength(typed) > kMaxEmailLength)
        return Fail(kEnterEmail);
    if (!IsEmailAddress(typed))
        return Fail(kBadEmail);
    m_context.login.SetCurrentEmail(typed);
    // The captures are by value and `typed` is copied into a string, so the request holds its own
    // mobile, address and tariff text whenever it runs.
    return Send([mobile = m_context.login.CurrentMobile(), email = std::string(typed),
                    tariff = m_context.login.TariffText()](
                    LoginService& service) { return service.SignUp(mobile, email, tariff); });
}

LoginStep SignUpPage::OnResult(int result)
{
    // 1 moves on to the password page, 0 is a refusal, 3 means the address already has a disk, and
    // any other code is shown as a network timeout.
    switch (result) {
    case 1:
        return ShowPage(kPassword);
    case 0:
        return Fail(kSignUpFailed);
    case 3:
        return Fail(kEmailTaken);
    default:
        return Fail(kNetworkTimeout);
    }
}

} // namespace clouddisk
