// The program Nelvix as its own process: one copy per logon, and with the control and a virtual key.
#include "CorvaneFolder.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/WindowRegistry.h"
#include "platform/com/ServerLibrary.h"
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

namespace {

void RunZfKey(const std::vector<std::string>& arguments)
{
    platform::ChildProcess tool;
    ASSERT_TRUE(tool.Start(platform::JoinPath(platform::ProgramDir(), "zfkey"), arguments));
    ASSERT_EQ(tool.Wait(), 0) << arguments.front();
}

std::size_t UsbKeyStarts(const std::vector<std::string>& lines)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "USBKey"));
}

} // namespace

TEST(NelvixProcessTest, WithTheControlAndAVirtualKeyItStartsThenNotifiesTheMainProgram)
{
    ASSERT_TRUE(watchertest::WaitUntilNoCorvaneRuns())
        << "another program named Corvane runs on this machine";
    watchertest::CorvaneFolder folder;
    systemtest::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    systemtest::ScopedEnv interval("VELMORA_NELVIX_POLL_MS", "20");
    const std::string image = folder.sandbox.Path("key.img");
    RunZfKey({ "create", image });
    RunZfKey({ "insert", image });

    // No control registered: nothing is polled, the window stays.
    platform::ChildProcess idle;
    ASSERT_TRUE(idle.Start(NelvixPath(), { "USBKey" }));
    ASSERT_TRUE(WaitForWindowOf(idle.Id()));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(idle.WaitFor(0ms), std::nullopt);
    EXPECT_TRUE(folder.ArgumentLines().empty());
    idle.Terminate();
    idle.Wait();

    com::RegistrationRequest request;
    request.path = platform::JoinPath(platform::ProgramDir(), "libCAControl.so");
    ASSERT_EQ(com::RunRegistration(request).stage, com::RegistrationStage::DONE);

    // The key is in at start: the first reading starts the main program.
    platform::ChildProcess nelvix;
    ASSERT_TRUE(nelvix.Start(NelvixPath(), { "USBKey" }));
    EXPECT_EQ(folder.ArgumentLines(1), std::vector<std::string> { "USBKey" });

    // The main program now runs with its window: removal and insertion reach the window.
    folder.RegisterMainWindow("NorvaleVelmoraCA证书助手");
    folder.Linger();
    RunZfKey({ "remove" });
    EXPECT_EQ(folder.Posted(1), std::vector<std::string> { watchertest::KeyMessage(1) });
    RunZfKey({ "insert", image });
    EXPECT_EQ(folder.Posted(2),
        (std::vector<std::string> { watchertest::KeyMessage(1), watchertest::KeyMessage(0) }));
    EXPECT_EQ(UsbKeyStarts(folder.ArgumentLines()), 1u);

    EXPECT_EQ(nelvix.WaitFor(0ms), std::nullopt);
    nelvix.Terminate();
    nelvix.Wait();
}
