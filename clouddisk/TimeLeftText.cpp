// Seconds, minutes and seconds, or hours and minutes.
#include "TimeLeftText.h"

#include <algorithm>
#include <cstdio>

namespace clouddisk {

std::string TimeLeftText(std::int64_t seconds)
{
    // Negative input is clamped to 0, giving "剩余 0秒".
    const long long s = std::max<std::int64_t>(seconds, 0);
    char text[64];
    // Example: 7620 s gives 7620 / 3600 = 2 hours and 420 / 60 = 7 minutes, so "剩余 2小时07分";
    // seconds are dropped from an hour upward.
    if (s < 60)
        std::snprintf(text, sizeof text, "剩余 %lld秒", s);
    else if (s < 3600)
        std::snprintf(text, sizeof text, "剩余 %lld分%02lld秒", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "剩余 %lld小时%02lld分", s / 3600, s % 3600 / 60);
    return text;
}

} // namespace clouddisk
