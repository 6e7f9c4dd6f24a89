// The time left of a transfer as the rows show it.
#pragma once

#include <cstdint>
#include <string>

namespace clouddisk {

// "剩余 45秒", "剩余 3分05秒", "剩余 2小时07分".
std::string TimeLeftText(std::int64_t seconds);

} // namespace clouddisk
