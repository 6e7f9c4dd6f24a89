// The state and steps every login page shares.
#include "LoginPage.h"

namespace clouddisk {

LoginPage::LoginPage(LoginContext& context, int number)
    : m_context(context)
    , m_number(number)
{
}

void LoginPage::Prepare()
{
    // A page whose request result was dropped is shown again out of its busy view.
    m_busy = false;
    m_message.clear();
}

LoginStep LoginPage::OnResult(int)
{
    return {};
}

void LoginPage::SetFieldText(std::string_view text)
{
    // The serial rises even when the text is unchanged, so a view comparing serials applies each
    // set. Text and hint always replace each other.
    ++m_field.serial;
    m_field.hint.clear();
    m_field.text = text;
}

void LoginPage::SetHint(std::string_view hint)
{
    ++m_field.serial;
    m_field.hint = hint;
    m_field.text.clear();
}

LoginStep LoginPage::Send(std::function<int(LoginService&)> request)
{
    // Busy lasts until Fail, or until the next Prepare when the result shows a page.
    m_busy = true;
    LoginStep step;
    step.kind = LoginStep::SEND;
    step.request = std::move(request);
    return step;
}

LoginStep LoginPage::Fail(std::string_view message)
{
    m_busy = false;
    m_message = message;
    // A default step is STAY, so the page stays with the message in its label.
    return {};
}

LoginStep LoginPage::ShowPage(int page)
{
    LoginStep step;
    step.kind = LoginStep::SHOW_PAGE;
    step.page = page;
    return step;
}

LoginStep LoginPage::RecoveryResult(int result, std::string_view noDisk)
{
    // -1 and every other unlisted number count as a network timeout.
    switch (result) {
    case 1:
        return ShowPage(kSent);
    case 0:
        return Fail(kServerFailed);
    case 3:
        return Fail(noDisk);
    default:
        return Fail(kNetworkTimeout);
    }
}

std::string FormatText(std::string_view format, std::string_view argument)
{
    // Only the first "%s" is replaced. A format without one comes back unchanged.
    const std::size_t at = format.find("%s");
    if (at == std::string_view::npos)
        return std::string(format);
    return std::string(format.substr(0, at)) + std::string(argument) + std::string(format.substr(at + 2));
}

std::string FormatText(std::string_view format, int argument)
{
    // "密码输入错误，剩余%d次机会" with 2 gives "密码输入错误，剩余2次机会".
    const std::size_t at = format.find("%d");
    if (at == std::string_view::npos)
        return std::string(format);
    return std::string(format.substr(0, at)) + std::to_string(argument) + std::string(format.substr(at + 2));
}

} // namespace clouddisk
