// Local wall-clock time broken into its fields.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 0; // 0 = Sunday
};

LocalTime NowLocal();
// std::nullopt when the time cannot be represented.
std::optional<LocalTime> ToLocal(std::int64_t epochSeconds);

} // namespace platform
