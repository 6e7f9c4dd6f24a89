// The poll interval setting.
#include "watcher/PollInterval.h"

#include "platform/Environment.h"
#include "watcher/PollThread.h"

#include <charconv>

namespace watcher {

std::optional<std::chrono::milliseconds> ParsePollInterval(std::string_view text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    // The number must use up the whole text: "50ms", " 50" and "+50" are all rejected, as are
    // values outside 10 to 3600000, e.g. "5".
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < 10 || value > 3600000)
        return std::nullopt;
    return std::chrono::milliseconds(value);
}

std::chrono::milliseconds PollIntervalFromEnvironment()
{
    const std::optional<std::string> text = platform::EnvironmentValue(kPollIntervalVariable);
    // An unset variable and an invalid value both end in kPollInterval; for instance "5" is below
    // 10 and yields 5000 ms.
    return text ? ParsePollInterval(*text).value_or(kPollInterval) : kPollInterval;
}

} // namespace watcher
