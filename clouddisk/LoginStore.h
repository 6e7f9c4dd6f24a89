// LoginStore: the remembered login and the computer's failed-login counters that the login pages keep.
#pragma once

#include <string>
#include <string_view>

namespace clouddisk {

class LoginStore {
public:
    virtual ~LoginStore() = default;

    // 1 with an 11-character mobile and an 8-character password when a valid record was read, else 0.
    virtual int LoadLogin(std::string& mobile, std::string& password) = 0;
    // 0 when stored, -1 otherwise.
    virtual int SaveLogin(std::string_view mobile, std::string_view password) = 0;
    // One count for the whole computer (0 when missing).
    virtual int GetLoginErrorCount() = 0;
    virtual void SetLoginErrorCount(int count) = 0;
    // 0 with the seconds since 1970 of the last failure as text; -1 when missing.
    virtual int GetLoginErrorTime(std::string& time) = 0;
    virtual void SetLoginErrorTime(std::string_view time) = 0;
};

} // namespace clouddisk
