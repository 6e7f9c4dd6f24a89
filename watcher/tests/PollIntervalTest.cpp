// The poll interval setting: accepted values, rejected texts and the default.
#include "watcher/PollInterval.h"
#include "watcher/PollThread.h"

#include "platform/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(PollIntervalTest, WholeMillisecondsInRangeAreSettingsAndAnythingElseIsNot)
{
    struct Case {
        const char* text;
        std::optional<std::chrono::milliseconds> interval;
    };
    // The table pins both ends of the accepted range: 10 and 3600000 parse, while 9 and 3600001
    // just outside do not; signs, units, a leading space, a fraction and a number too large for a
    // 64-bit integer must each give no setting rather than a partial or wrapped value.
    const Case cases[] = {
        { "5000", 5000ms },
        { "10", 10ms },
        { "3600000", 3600000ms },
        { "9", std::nullopt },
        { "3600001", std::nullopt },
        { "", std::nullopt },
        { "-100", std::nullopt },
        { "100ms", std::nullopt },
        { " 100", std::nullopt },
        { "1.5", std::nullopt },
        { "99999999999999999999999", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(watcher::ParsePollInterval(c.text), c.interval) << c.text;
}

TEST(PollIntervalTest, TheEnvironmentSetsItAndTheDefaultIsFiveSeconds)
{
    EXPECT_EQ(watcher::kPollInterval, 5000ms);
    {
        systemtest::ScopedEnv set(watcher::kPollIntervalVariable, "250");
        EXPECT_EQ(watcher::PollIntervalFromEnvironment(), 250ms);
    }
    {
        systemtest::ScopedEnv unusable(watcher::kPollIntervalVariable, "soon");
        // "soon" is not a number, so the reading falls back to the 5000 ms default instead of
        // failing.
        EXPECT_EQ(watcher::PollIntervalFromEnvironment(), 5000ms);
    }
}
