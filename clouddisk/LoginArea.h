// LoginArea: the six login pages, which one is shown, the back rules and the requests in flight.
#pragma once

#include "LoginContext.h"
#include "LoginNavigation.h"
#include "MailRecoveryPage.h"
#include "PasswordLoginPage.h"
#include "PasswordSentPage.h"
#include "PhoneLoginPage.h"
#include "SignUpPage.h"
#include "SmsRecoveryPage.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace clouddisk {

class LoginService;

// Called on the window's thread only. At most one request is awaited: a newer one, the back button or a
// new entry drops the result of the one before.
class LoginArea : private LoginTimers {
public:
    struct Hooks {
        // Runs `request` off the window's thread, then calls `done` with its result on the window's thread.
        std::function<void(std::function<int()> request, std::function<void(int)> done)> run;
        // Logged in: the file pages.
        std::function<void()> openFileArea;
        // Back past the first page: the value-added services page shows its selection.
        std::function<void()> leave;
        std::function<void(int id, int milliseconds)> setTimer;
        std::function<void(int id)> killTimer;
        // The shown page or its state changed.
        std::function<void()> changed;
    };

    // All references must outlive the area.
    LoginArea(CloudLogin& login, LoginStore& store, LoginService& service, std::function<std::int64_t()> now,
        Hooks hooks);

    // The cloud container shows the login pages: page 4, whose back button leaves the area.
    void Enter();
    // Prepares and shows `page` (4..9); nothing for another number.
    void ShowLoginPage(int page, bool remember);
    void Back();
    // The current page's main button with its field's typed text (empty while the hint shows).
    void MainButton(std::string_view typed);
    void LinkButton();
    void OnTimer(int id);

    int CurrentPage() const { return m_navigation.Current(); }
    const LoginNavigation& Navigation() const { return m_navigation; }
    // The page with that number, or null.
    LoginPage* Page(int page);
    PhoneLoginPage& Phone() { return m_phone; }
    PasswordLoginPage& Password() { return m_password; }
    SignUpPage& SignUp() { return m_signUp; }
    SmsRecoveryPage& SmsRecovery() { return m_smsRecovery; }
    MailRecoveryPage& MailRecovery() { return m_mailRecovery; }
    PasswordSentPage& Sent() { return m_sent; }

private:
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    void Apply(int page, LoginStep step);
    void Changed();

    LoginService& m_service;
    Hooks m_hooks;
    LoginContext m_context;
    LoginNavigation m_navigation;
    PhoneLoginPage m_phone { m_context };
    PasswordLoginPage m_password { m_context };
    SignUpPage m_signUp { m_context };
    SmsRecoveryPage m_smsRecovery { m_context };
    MailRecoveryPage m_mailRecovery { m_context };
    PasswordSentPage m_sent { m_context };
    unsigned m_request = 0; // the request whose result is awaited
};

} // namespace clouddisk
