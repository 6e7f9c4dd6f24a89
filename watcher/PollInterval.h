// The time between two readings of the control: 5000 ms, or VELMORA_NELVIX_POLL_MS for tests and demos.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace watcher {

inline constexpr const char* kPollIntervalVariable = "VELMORA_NELVIX_POLL_MS";

// A whole number of milliseconds from 10 to 3600000; anything else is not a setting.
std::optional<std::chrono::milliseconds> ParsePollInterval(std::string_view text);
// The variable's value when it is a valid setting, else 5000 ms.
std::chrono::milliseconds PollIntervalFromEnvironment();

} // namespace watcher
