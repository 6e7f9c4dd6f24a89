// Fakes of the login pages' service and store: the requests they got, the answers they give.
#pragma once

#include "clouddisk/LoginService.h"
#include "clouddisk/LoginStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// One request the fake service received: its name as passed to Record and its arguments in call
// order. The defaulted == lets a test compare a whole `calls` vector with one EXPECT_EQ.
struct LoginCall {
    std::string request;
    std::vector<std::string> values;
    bool operator==(const LoginCall&) const = default;
};

// Answers each request with its entry in `answers` (1 when there is none) and records it.
class FakeLoginService : public clouddisk::LoginService {
public:
    int TariffCheck(std::string_view taxNumbers) override { return Record("TariffCheck", { taxNumbers }); }
    int LoginWithKey(std::string_view mobile) override { return Record("LoginWithKey", { mobile }); }
    int SignUp(std::string_view mobile, std::string_view email, std::string_view tariff) override
    {
        return Record("SignUp", { mobile, email, tariff });
    }
    int LoginWithPassword(std::string_view mobile, std::string_view password) override
    {
        return Record("LoginWithPassword", { mobile, password });
    }
    int PasswordBySms(std::string_view mobile) override { return Record("PasswordBySms", { mobile }); }
    int PasswordByEmail(std::string_view email) override { return Record("PasswordByEmail", { email }); }

    // Keyed by the request name given to Record, such as "SignUp". A request with no entry gets 1,
    // so answers["SignUp"] = 0 makes only SignUp return 0.
    std::map<std::string, int> answers;
    std::vector<LoginCall> calls;

private:
    // Copies each view into an owned string, because the caller's text may not live past the call.
    // The call is recorded before its answer is looked up, so it appears in `calls` whatever it
    // returns.
    int Record(const std::string& request, std::initializer_list<std::string_view> values)
    {
        LoginCall call { request, {} };
        for (std::string_view value : values)
            call.values.emplace_back(value);
        calls.push_back(call);
        auto answer = answers.find(request);
        return answer == answers.end() ? 1 : answer->second;
    }
};

// The remembered login and the failed-login counters in memory.
class MemoryLoginStore : public clouddisk::LoginStore {
public:
    // Gives a login back only when the saved mobile has exactly 11 characters and the password
    // exactly 8. Otherwise it returns 0 and leaves both outputs untouched.
    int LoadLogin(std::string& mobile, std::string& password) override
    {
        if (savedMobile.size() != 11 || savedPassword.size() != 8)
            return 0;
        mobile = savedMobile;
        password = savedPassword;
        return 1;
    }
    // Fails with -1 when saveWorks is false or either value is empty, and then keeps the previous
    // saved values.
    int SaveLogin(std::string_view mobile, std::string_view password) override
    {
        if (!saveWorks || mobile.empty() || password.empty())
            return -1;
        savedMobile = mobile;
        savedPassword = password;
        return 0;
    }
    int GetLoginErrorCount() override { return count; }
    void SetLoginErrorCount(int value) override { count = value; }
    // Returns -1 and leaves `out` untouched until SetLoginErrorTime has been called once.
    int GetLoginErrorTime(std::string& out) override
    {
        if (!time)
            return -1;
        out = *time;
        return 0;
    }
    void SetLoginErrorTime(std::string_view value) override { time = std::string(value); }

    std::string savedMobile;
    std::string savedPassword;
    bool saveWorks = true;
    int count = 0;
    std::optional<std::string> time;
};
