// The key's clock: an offset in seconds from the system clock, read and set as calendar fields.
#pragma once

#include "sim/usbkey/KeyImage.h"

#include <cstdint>
#include <string>

namespace usbkey {

struct ClockFields {
    std::uint32_t year, month, day, hour, minute, second;
};

// Answers ZF_ERR_PARAM for a date that does not exist or a year outside 1970..9999.
std::uint32_t SetKeyClock(KeyImage& image, const ClockFields& fields);
// "YYYYMMDDhhmmss".
std::string KeyClockText(KeyImage& image);
// Parses the same 14-digit form; false when it is not one.
bool ParseClockText(const std::string& text, ClockFields& fields);

} // namespace usbkey
