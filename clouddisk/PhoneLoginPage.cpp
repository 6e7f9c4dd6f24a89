// Page 4: a remembered login lets the mobile alone log in; otherwise the password page follows.
#include "PhoneLoginPage.h"

#include "CloudLogin.h"
#include "LoginFormats.h"
#include "LoginService.h"
#include "LoginStore.h"
#include "crypto/Wipe.h"

namespace clouddisk {

PhoneLoginPage::PhoneLoginPage(LoginContext& context)
    : LoginPage(context, kPhone)
{
}

void PhoneLoginPage::Prepare()
{
    LoginPage::Prepare();
    std::string mobile;
    std::string password;
    // Only a return of exactly 1 counts as a remembered login.
    m_saved = m_context.store.LoadLogin(mobile, password) == 1;
    // The password is not needed here and is wiped at once.
    crypto::Wipe(password);
    if (m_saved) {
        m_savedMobile = mobile;
        // Set from the record, so later pages name this mobile before anything is typed.
        m_context.login.SetCurrentMobile(mobile);
        SetHint(MaskSavedMobile(mobile));
        SetPageText(std::string(kSavedText));
    } else {
        m_savedMobile.clear();
        SetPageText(std::string(kBuyText));
        SetHint(kHint);
    }
}

LoginStep PhoneLoginPage::Submit(std::string_view typed)
{
    // The masked hint, such as "138********", is treated as an empty field too.
    if (typed.empty() || typed == kHint || (m_saved && typed == MaskSavedMobile(m_savedMobile)))
        return Fail(kEnterMobile);
    if (!IsMobileNumber(typed))
        return Fail(kBadMobile);
    // With a remembered login, only its own mobile may log in here.
    if (m_saved && typed != m_savedMobile)
        return Fail(kNotSavedMobile);
    m_context.login.SetCurrentMobile(typed);
    return Send(
        [mobile = std::string(typed)](LoginService& service) { return service.LoginWithKey(mobile); });
}

LoginStep PhoneLoginPage::OnResult(int result)
{
    if (result == 1) {
        // A remembered login opens the files at once. Otherwise the password page asks for the
        // password.
        if (m_saved) {
            LoginStep step;
            step.kind = LoginStep::OPEN_FILE_AREA;
            return step;
        }
        return ShowPage(kPassword);
    }
    // 0 means no disk yet, so sign-up follows.
    if (result == 0)
        return ShowPage(kSignUp);
    // The message is set after the page's preparation, so the clearing in Prepare does not erase
    // the timeout text.
    LoginStep step = ShowPage(kPhone);
    step.message = kNetworkTimeout;
    return step;
}

} // namespace clouddisk
