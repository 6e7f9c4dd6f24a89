// LoginContext: what every login page works with.
#pragma once

#include <cstdint>
#include <functional>

namespace clouddisk {

class CloudLogin;
class LoginStore;

// The timers of the login pages, kept by the window that shows them.
class LoginTimers {
public:
    static constexpr int kLockoutTimer = 1; // the password page's lock-out, every 60 seconds
    static constexpr int kCountdownTimer = 2; // the sent page's countdown, every second

    virtual ~LoginTimers() = default;
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
};

struct LoginContext {
    CloudLogin& login;
    LoginStore& store;
    // Seconds since 1970.
    std::function<std::int64_t()> now;
    LoginTimers& timers;
};

} // namespace clouddisk
