// The expiry state of a certificate against the local clock, with the reminder thresholds.
#pragma once

#include "platform/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace certs {

// A validity text "%d-%d-%d %d:%d:%d" as a local date and time; nothing when it holds no valid one.
std::optional<platform::LocalTime> ReadCertTime(const std::string& text);

struct CertExpiry {
    enum class State {
        UNKNOWN, // validTo holds no date and time: shown as not expired, without a reminder
        VALID,
        EXPIRING, // the days left reached a reminder threshold
        EXPIRED // validTo is strictly earlier than now
    };
    State state = State::UNKNOWN;
    int daysLeft = 0; // whole days until validTo, 0 in its last day (VALID and EXPIRING)
    int threshold = 0; // EXPIRING: the smallest threshold the days left have reached
};

// `thresholds` in days, largest first (ReminderThresholds()).
CertExpiry ExpiryOf(
    const std::string& validTo, const platform::LocalTime& now, const std::vector<int>& thresholds);

// "60,30,10": the positive numbers of the list, largest first, without repeats; other entries are skipped.
std::vector<int> ParseThresholds(std::string_view text);
// The thresholds of the setting ExpiryReminderDays.
std::vector<int> ReminderThresholds();

} // namespace certs
