// Absolute time-outs for the timed waits of platform/.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

namespace platform {

// The time on `clock` `delay` from now (a negative delay counts as none).
inline timespec ClockAfter(clockid_t clock, std::chrono::milliseconds delay)
{
    timespec ts {};
    ::clock_gettime(clock, &ts);
    const long long nanos = ts.tv_nsec + std::max<long long>(delay.count(), 0) * 1000000LL;
    ts.tv_sec += static_cast<time_t>(nanos / 1000000000LL);
    ts.tv_nsec = static_cast<long>(nanos % 1000000000LL);
    return ts;
}

} // namespace platform
