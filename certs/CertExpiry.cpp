// Expiry against the local clock: both times are local fields, compared as seconds of a civil calendar.
#include "CertExpiry.h"

#include "config/Settings.h"
#include "platform/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace certs {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

std::optional<std::int64_t> CivilSeconds(const platform::LocalTime& time)
{
    using namespace std::chrono;
    // year_month_day::ok checks days per month and leap years, so day 29 of month 2 in a non-leap
    // year is rejected.
    const year_month_day date { year { time.year }, month { static_cast<unsigned>(time.month) },
        day { static_cast<unsigned>(time.day) } };
    // A second of 60 is rejected along with other out-of-range fields.
    if (!date.ok() || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59
        || time.second < 0 || time.second > 59)
        return std::nullopt;
    // Days since the civil epoch times 86400, plus seconds of the day. No time zone is applied to
    // either side, so differences ignore daylight-saving shifts.
    return static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * kSecondsPerDay
        + time.hour * 3600 + time.minute * 60 + time.second;
}

} // namespace

std::optional<platform::LocalTime> ReadCertTime(const std::string& text)
{
    platform::LocalTime time;
    // All six numbers must be read; text after the seconds is ignored.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &time.year, &time.month, &time.day, &time.hour,
            &time.minute, &time.second)
        != 6)
        return std::nullopt;
    // Rejects readable but impossible values such as month 13 or hour 24.
    if (!CivilSeconds(time))
        return std::nullopt;
    return time;
}

CertExpiry ExpiryOf(
    const std::string& validTo, const platform::LocalTime& now, const std::vector<int>& thresholds)
{
    CertExpiry expiry;
    const std::optional<platform::LocalTime> end = ReadCertTime(validTo);
    const std::optional<std::int64_t> endSeconds = end ? CivilSeconds(*end) : std::nullopt;
    const std::optional<std::int64_t> nowSeconds = CivilSeconds(now);
    // If either time is unusable, the state stays UNKNOWN with daysLeft and threshold at 0.
    if (!endSeconds || !nowSeconds)
        return expiry;
    // The test is strict, so the very same second still counts as VALID with 0 days.
    if (*endSeconds < *nowSeconds) {
        expiry.state = CertExpiry::State::EXPIRED;
        return expiry;
    }
    expiry.state = CertExpiry::State::VALID;
    // Integer division truncates, so 1 day and 23 hours left gives 1.
    expiry.daysLeft = static_cast<int>((*endSeconds - *nowSeconds) / kSecondsPerDay);
    // The thresholds are largest first, so walking from the back tries the smallest first. With
    // {60,30,10} and 25 days left, 10 fails and 30 matches.
    for (auto it = thresholds.rbegin(); it != thresholds.rend(); ++it) {
        if (expiry.daysLeft <= *it) {
            expiry.state = CertExpiry::State::EXPIRING;
            expiry.threshold = *it;
            break;
        }
    }
    return expiry;
}

std::vector<int> ParseThresholds(std::string_view text)
{
    std::vector<int> days;
    while (!text.empty()) {
        // When there is no comma, find gives npos and min clamps it to the end, so the last entry
        // is taken whole.
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string_view entry = platform::TrimSpaces(text.substr(0, comma));
        // Drops the entry and its comma; at the end of the text, min keeps remove_prefix within
        // size.
        text.remove_prefix(std::min(comma + 1, text.size()));
        // After trimming, only pure digits pass: "-5", "1e2" and "3 0" are skipped.
        if (entry.empty() || entry.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const long long value = platform::ParseLeadingInteger(entry);
        // Zero and values above 36500 are dropped.
        if (value > 0 && value <= 36500)
            days.push_back(static_cast<int>(value));
    }
    // Sorting first lets unique remove every repeat, so "10,30,10" gives {30,10}.
    std::sort(days.begin(), days.end(), std::greater<>());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

std::vector<int> ReminderThresholds()
{
    return ParseThresholds(ReadSetting(setting::kExpiryReminderDays));
}

} // namespace certs
