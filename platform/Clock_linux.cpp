// Local time through localtime_r.
#include "Clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

// localtime_r converts with the local time zone; tm_year counts from 1900 and tm_mon from 0, so
// tm_year 5 and tm_mon 0 become year 1905, month 1.
std::optional<LocalTime> Fields(std::time_t seconds, int millisecond)
{
    std::tm tm {};
    if (localtime_r(&seconds, &tm) == nullptr)
        return std::nullopt;
    return LocalTime { tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
        millisecond, tm.tm_wday };
}

} // namespace

LocalTime NowLocal()
{
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The millisecond count splits into whole seconds and the rest, e.g. 5123 ms gives 5 s and 123
    // ms; a failed conversion yields an all-zero LocalTime.
    return Fields(static_cast<std::time_t>(ms / 1000), static_cast<int>(ms % 1000)).value_or(LocalTime {});
}

std::optional<LocalTime> ToLocal(std::int64_t epochSeconds)
{
    return Fields(static_cast<std::time_t>(epochSeconds), 0);
}

} // namespace platform
