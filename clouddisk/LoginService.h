// LoginService: the cloud requests of the login pages and of the service check, so tests can answer them.
#pragma once

#include <string_view>

namespace clouddisk {

// Each returns the service's "result" number, or -1 for refused input, no reply or an unreadable one.
class LoginService {
public:
    virtual ~LoginService() = default;

    // 1 when a company of the comma-joined tax numbers has bought the cloud service.
    virtual int TariffCheck(std::string_view taxNumbers) = 0;
    // 1 logged in; 0 the mobile has no disk yet.
    virtual int LoginWithKey(std::string_view mobile) = 0;
    // 1 opened; 0 failed; 3 the e-mail address has a disk already.
    virtual int SignUp(std::string_view mobile, std::string_view email, std::string_view tariff) = 0;
    // 1 logged in; 0 wrong password.
    virtual int LoginWithPassword(std::string_view mobile, std::string_view password) = 0;
    // 1 sent; 0 the service failed; 3 no disk for that mobile / e-mail address.
    virtual int PasswordBySms(std::string_view mobile) = 0;
    virtual int PasswordByEmail(std::string_view email) = 0;
};

} // namespace clouddisk
