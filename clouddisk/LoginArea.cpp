// Steps of the login pages carried out: requests, page changes, the file pages and leaving.
#include "LoginArea.h"

namespace clouddisk {

// The page context holds a reference back to this area, so the pages can reach it.
LoginArea::LoginArea(CloudLogin& login, LoginStore& store, LoginService& service,
    std::function<std::int64_t()> now, Hooks hooks)
    : m_service(service)
    , m_hooks(std::move(hooks))
    , m_context { login, store, std::move(now), *this }
{
}

LoginPage* LoginArea::Page(int page)
{
    // Searched in order by Number; a page number that none of the six has gives nullptr.
    LoginPage* pages[] = { &m_phone, &m_password, &m_signUp, &m_smsRecovery, &m_mailRecovery, &m_sent };
    for (LoginPage* candidate : pages) {
        if (candidate->Number() == page)
            return candidate;
    }
    return nullptr;
}

void LoginArea::Enter()
{
    // Bumping the request number makes any result still on its way be dropped when it arrives.
    ++m_request;
    m_navigation.Leave();
    ShowLoginPage(LoginPage::kPhone, true);
}

void LoginArea::ShowLoginPage(int page, bool remember)
{
    // When navigation refuses the page, it is neither prepared nor redrawn.
    if (!m_navigation.Show(page, remember))
        return;
    Page(page)->Prepare();
    Changed();
}

void LoginArea::Back()
{
    ++m_request; // the running request's result never arrives
    const int target = m_navigation.BackTarget();
    // With nowhere left to go back to, the leave hook takes the user out of the login pages.
    if (target == LoginNavigation::kNone) {
        m_navigation.Leave();
        if (m_hooks.leave)
            m_hooks.leave();
        return;
    }
    ShowLoginPage(target, false);
}

void LoginArea::MainButton(std::string_view typed)
{
    const int page = CurrentPage();
    // When no login page is shown, only the redraw happens.
    if (LoginPage* shown = Page(page))
        Apply(page, shown->Submit(typed));
    Changed();
}

void LoginArea::LinkButton()
{
    const int page = CurrentPage();
    if (LoginPage* shown = Page(page))
        Apply(page, shown->Link());
    Changed();
}

void LoginArea::OnTimer(int id)
{
    // Timers are routed by id; an unknown id still triggers the redraw.
    if (id == kLockoutTimer)
        m_password.OnTimer(id);
    else if (id == kCountdownTimer)
        m_sent.OnTimer(id);
    Changed();
}

void LoginArea::Apply(int page, LoginStep step)
{
    switch (step.kind) {
    case LoginStep::STAY:
        break;
    case LoginStep::SEND: {
        // Each send takes a new number; Back, Enter or a newer send moves m_request on, so the
        // callback of an older send (say 5 after m_request became 6) does nothing.
        const unsigned request = ++m_request;
        // The service is captured by reference, so it must outlive any work that is still running.
        m_hooks.run([send = std::move(step.request), &service = m_service] { return send(service); },
            [this, request, page](int result) {
                if (request != m_request)
                    return;
                // The result goes to the page that sent the request, and the step it returns is
                // applied in turn, which can send again.
                Apply(page, Page(page)->OnResult(result));
                Changed();
            });
        break;
    }
    case LoginStep::SHOW_PAGE: {
        // Shown with remember set; the field, the message and an immediate submit are then applied
        // in that order, and the submit's step is applied recursively.
        ShowLoginPage(step.page, true);
        LoginPage* shown = Page(step.page);
        if (!shown)
            break;
        if (step.field)
            shown->SetFieldText(*step.field);
        if (!step.message.empty())
            shown->SetMessage(step.message);
        if (step.submit)
            Apply(step.page, shown->Submit(*step.submit));
        break;
    }
    case LoginStep::OPEN_FILE_AREA:
        // With no openFileArea hook set, the step is ignored.
        if (m_hooks.openFileArea)
            m_hooks.openFileArea();
        break;
    }
}

void LoginArea::Changed()
{
    // Each optional hook is skipped when unset.
    if (m_hooks.changed)
        m_hooks.changed();
}

void LoginArea::SetTimer(int id, int milliseconds)
{
    if (m_hooks.setTimer)
        m_hooks.setTimer(id, milliseconds);
}

void LoginArea::KillTimer(int id)
{
    if (m_hooks.killTimer)
        m_hooks.killTimer(id);
}

} // namespace clouddisk
