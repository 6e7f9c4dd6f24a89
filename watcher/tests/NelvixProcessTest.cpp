// The program Nelvix as its own process: one copy per logon.
#include "CorvaneFolder.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/WindowRegistry.h"
#include "platform/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::string NelvixPath()
{
    return platform::JoinPath(platform::ProgramDir(), "Nelvix");
}

// Whether `id` registers its Nelvix window within ten seconds.
bool WaitForWindowOf(platform::ProcessId id)
{
    for (int i = 0; i < 1000; ++i) {
        const auto windows = platform::ListWindows();
        if (std::any_of(windows.begin(), windows.end(), [&](const platform::WindowInfo& window) {
                return window.processId == id && window.title == "Nelvix";
            }))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

} // namespace

TEST(NelvixProcessTest, ASecondNelvixEndsAtOnceWhileTheFirstRuns)
{
    watchertest::CorvaneFolder folder;
    systemtest::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    platform::ChildProcess first;
    ASSERT_TRUE(first.Start(NelvixPath(), { "USBKey" }));
    ASSERT_TRUE(WaitForWindowOf(first.Id()));

    platform::ChildProcess second;
    ASSERT_TRUE(second.Start(NelvixPath(), { "USBKey" }));
    EXPECT_EQ(second.WaitFor(10s), 0);
    EXPECT_EQ(first.WaitFor(0ms), std::nullopt) << "the first copy ended";

    ASSERT_TRUE(first.Terminate());
    first.Wait();
    // With the first copy gone, the next one stays.
    platform::ChildProcess third;
    ASSERT_TRUE(third.Start(NelvixPath(), {}));
    EXPECT_TRUE(WaitForWindowOf(third.Id()));
    EXPECT_EQ(third.WaitFor(0ms), std::nullopt);
    third.Terminate();
    third.Wait();
}
