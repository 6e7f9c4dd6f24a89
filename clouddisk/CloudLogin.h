// The process-wide cloud login values and the logged-in flag that gates the transfer workers.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace clouddisk {

// Texts are guarded (login workers write them while transfer workers read the mobile).
class CloudLogin {
public:
    std::string CurrentMobile() const;
    void SetCurrentMobile(std::string_view mobile);
    std::string CurrentEmail() const;
    void SetCurrentEmail(std::string_view email);
    std::string CurrentPassword() const;
    void SetCurrentPassword(std::string_view password);
    std::string TariffText() const;
    void SetTariffText(std::string_view tariff);

    ~CloudLogin() { SetCurrentPassword({}); }

    std::atomic<bool> recoveryByEmail { false };
    std::atomic<bool> loginSaved { false };
    // Set when the file area is prepared, cleared at logout.
    std::atomic<bool> loggedIn { false };

private:
    mutable std::mutex m_lock;
    std::string m_mobile;
    std::string m_email;
    std::string m_password;
    std::string m_tariff;
};

CloudLogin& ProcessLogin();

} // namespace clouddisk
