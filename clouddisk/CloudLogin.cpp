// The guarded login values.
#include "CloudLogin.h"

#include <algorithm>

namespace clouddisk {

std::string CloudLogin::CurrentMobile() const
{
    std::lock_guard guard(m_lock);
    return m_mobile;
}

void CloudLogin::SetCurrentMobile(std::string_view mobile)
{
    std::lock_guard guard(m_lock);
    m_mobile = mobile;
}

std::string CloudLogin::CurrentEmail() const
{
    std::lock_guard guard(m_lock);
    return m_email;
}

void CloudLogin::SetCurrentEmail(std::string_view email)
{
    std::lock_guard guard(m_lock);
    m_email = email;
}

std::string CloudLogin::CurrentPassword() const
{
    std::lock_guard guard(m_lock);
    return m_password;
}

void CloudLogin::SetCurrentPassword(std::string_view password)
{
    std::lock_guard guard(m_lock);
    // The previous password's characters are zeroed in place before the new text is assigned. The
    // destructor calls this with an empty view, so the stored password is zeroed and emptied when
    // the object ends.
    std::fill(m_password.begin(), m_password.end(), '\0');
    m_password = password;
}

std::string CloudLogin::TariffText() const
{
    std::lock_guard guard(m_lock);
    return m_tariff;
}

void CloudLogin::SetTariffText(std::string_view tariff)
{
    std::lock_guard guard(m_lock);
    m_tariff = tariff;
}

CloudLogin& ProcessLogin()
{
    // A function-local static built on first use. Its destructor runs at program exit and wipes
    // the stored password.
    static CloudLogin login;
    return login;
}

} // namespace clouddisk
