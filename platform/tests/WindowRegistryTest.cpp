// Windows across processes: registration, finding, posted messages in order, show and raise, stale entries.
#include "SystemTestSupport.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/WindowRegistration.h"
#include "platform/WindowRegistry.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace platform;
using namespace systemtest;
using namespace std::chrono_literals;

namespace {

// The report lines print message numbers in decimal, so 0x46F shows up as 1135 and 0x0012 as 18;
// the helper process ends once it has received kQuitMessage, and the cross-process test relies on
// that.
constexpr std::uint32_t kQuitMessage = 0x0012;
constexpr std::uint32_t kUsbKeyNotify = 0x46F;

// A helper process registers its window some time after it starts, so this polls every 10 ms for
// up to ten seconds and on time-out returns the last empty search.
std::optional<WindowHandle> WaitForClass(const std::string& className)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        if (auto found = FindWindowByClass(className); found || std::chrono::steady_clock::now() >= deadline)
            return found;
        std::this_thread::sleep_for(10ms);
    }
}

std::size_t FilesIn(const std::string& folder)
{
    // Errors are absorbed through the error code, so a folder that cannot be opened counts as
    // empty.
    std::error_code ec;
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder, ec))
        ++count;
    return count;
}

// Collects the events of a window owned by this process.
struct Recorder {
    // The mutex guards events, because the handler appends while the test thread waits and reads.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<WindowEvent> events;

    WindowRegistration::Handler Handler()
    {
        // Every event is appended under the lock, and waiters are then woken so WaitFor can
        // recheck the count.
        return [this](const WindowEvent& event) {
            std::lock_guard guard(mutex);
            events.push_back(event);
            arrived.notify_all();
        };
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        // Gives false after ten seconds without enough events, so a lost event fails the test
        // instead of hanging it.
        return arrived.wait_for(lock, 10s, [&] { return events.size() >= count; });
    }
};

} // namespace

// Lookups are exact: a trailing space or a change of letter case misses the title, class names are
// case-sensitive, an empty class finds nothing, and a title may hold a newline.
TEST(WindowRegistryTest, FindsWindowsByClassAndExactTitle)
{
    testsupport::Sandbox sandbox;
    Recorder recorder;
    WindowRegistration main;
    ASSERT_TRUE(main.Register("SINGLE_INSTANCE_APP_CERT", "NorvaleVelmoraCA证书助手", recorder.Handler()));
    WindowRegistration other;
    ASSERT_TRUE(other.Register("OtherClass", "Other title\nwith a second line", recorder.Handler()));

    struct Case {
        std::optional<WindowHandle> found;
        std::optional<WindowHandle> expected;
    };
    const Case cases[] = {
        { FindWindowByClass("SINGLE_INSTANCE_APP_CERT"), main.Handle() },
        { FindWindowByTitle("NorvaleVelmoraCA证书助手"), main.Handle() },
        { FindWindowByTitle("Other title\nwith a second line"), other.Handle() },
        { FindWindowByClass("OtherClass"), other.Handle() },
        { FindWindowByTitle("NorvaleVelmoraCA证书助手 "), std::nullopt },
        { FindWindowByTitle("norvalevelmoraca证书助手"), std::nullopt },
        { FindWindowByClass("single_instance_app_cert"), std::nullopt },
        { FindWindowByClass(""), std::nullopt },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;

    // The newest window of a class comes first; a changed title is found under its new text.
    WindowRegistration newer;
    ASSERT_TRUE(newer.Register("SINGLE_INSTANCE_APP_CERT", "starting", recorder.Handler()));
    EXPECT_EQ(FindWindowByClass("SINGLE_INSTANCE_APP_CERT"), newer.Handle());
    ASSERT_TRUE(newer.SetTitle("renamed"));
    EXPECT_EQ(FindWindowByTitle("renamed"), newer.Handle());
    EXPECT_EQ(FindWindowByTitle("starting"), std::nullopt);
    EXPECT_EQ(FindWindowByClass("SINGLE_INSTANCE_APP_CERT"), newer.Handle());

    // After unregistering, the older window of the class is found again, the stale handle refuses
    // messages, and two windows remain listed.
    newer.Unregister();
    EXPECT_EQ(FindWindowByClass("SINGLE_INSTANCE_APP_CERT"), main.Handle());
    EXPECT_FALSE(PostWindowMessage(newer.Handle(), 1, 0, 0));
    EXPECT_EQ(ListWindows().size(), 2u);
}

TEST(WindowRegistryTest, EventsReachTheOwnerInOrder)
{
    testsupport::Sandbox sandbox;
    Recorder recorder;
    WindowRegistration window;
    ASSERT_TRUE(window.Register("Receiver", "Receiver", recorder.Handler()));
    const WindowHandle handle = window.Handle();
    // Plain messages, show requests and raise requests must reach the owner in the order they were
    // posted, and full-range values (all-ones wParam, negative lParam) must arrive unchanged.
    ASSERT_TRUE(PostWindowMessage(handle, kUsbKeyNotify, 0, 1));
    ASSERT_TRUE(ShowWindowRemote(handle, kShowNormal));
    ASSERT_TRUE(BringWindowToFront(handle));
    ASSERT_TRUE(PostWindowMessage(handle, 0xFFFFFFFFu, ~0ull, -5));
    ASSERT_TRUE(recorder.WaitFor(4));
    // The lock is held while reading, since the handler could still be appending.
    std::lock_guard guard(recorder.mutex);
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[0].kind, WindowEvent::Kind::Message);
    EXPECT_EQ(recorder.events[0].message, kUsbKeyNotify);
    EXPECT_EQ(recorder.events[0].lParam, 1);
    EXPECT_EQ(recorder.events[1].kind, WindowEvent::Kind::Show);
    EXPECT_EQ(recorder.events[1].showCommand, kShowNormal);
    EXPECT_EQ(recorder.events[2].kind, WindowEvent::Kind::Foreground);
    EXPECT_EQ(recorder.events[3].message, 0xFFFFFFFFu);
    EXPECT_EQ(recorder.events[3].wParam, ~0ull);
    EXPECT_EQ(recorder.events[3].lParam, -5);
}

TEST(WindowRegistryTest, AnotherProcessReceivesPostedMessagesInOrder)
{
    testsupport::Sandbox sandbox;
    // The name is made unique because registrations are shared by the whole machine.
    const std::string className = UniqueName("SINGLE_INSTANCE_APP_CERT");
    const std::string title = "NorvaleVelmoraCA证书助手";
    const std::string report = sandbox.Path("window-events");
    ChildProcess owner;
    ASSERT_TRUE(owner.Start(HelperPath(), { "window", className, title, report }));
    std::optional<WindowHandle> byClass = WaitForClass(className);
    ASSERT_TRUE(byClass);
    EXPECT_EQ(FindWindowByTitle(title), byClass);

    std::vector<std::string> expected;
    // 300 messages test ordering under load; each report line has the form "message <number>
    // <wParam> <lParam>".
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(PostWindowMessage(*byClass, kUsbKeyNotify, static_cast<std::uint64_t>(i), i % 2));
        expected.push_back("message 1135 " + std::to_string(i) + " " + std::to_string(i % 2));
    }
    ASSERT_TRUE(ShowWindowRemote(*byClass, kShowNormal));
    ASSERT_TRUE(BringWindowToFront(*byClass));
    ASSERT_TRUE(PostWindowMessage(*byClass, kQuitMessage, 0, 0));
    expected.insert(expected.end(), { "show 1", "foreground", "message 18 0 0" });
    // The owner must exit with 0 after the quit message, and only then are the lines awaited; once
    // it has ended, its window must be gone.
    EXPECT_EQ(owner.Wait(), 0);
    EXPECT_EQ(WaitForLines(report, expected.size()), expected);
    EXPECT_EQ(FindWindowByClass(className), std::nullopt) << "an owner that ends withdraws its window";
}

TEST(WindowRegistryTest, RegistrationsOfKilledProcessesAreIgnoredAndCleaned)
{
    testsupport::Sandbox sandbox;
    const std::string className = UniqueName("Victim");
    ChildProcess owner;
    ASSERT_TRUE(owner.Start(HelperPath(), { "window", className, "Victim title", sandbox.Path("events") }));
    std::optional<WindowHandle> handle = WaitForClass(className);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(owner.Terminate());
    owner.Wait();
    // A killed owner cannot withdraw its registration, so it leaves three files in the folder
    // until the next lookup finds the owner dead and removes them.
    EXPECT_EQ(FilesIn(WindowsFolder()), 3u) << "a killed owner leaves its files";

    EXPECT_EQ(FindWindowByClass(className), std::nullopt);
    EXPECT_EQ(FindWindowByTitle("Victim title"), std::nullopt);
    EXPECT_EQ(FilesIn(WindowsFolder()), 0u);
    EXPECT_FALSE(PostWindowMessage(*handle, kUsbKeyNotify, 0, 0));
    EXPECT_FALSE(ShowWindowRemote(*handle, kShowNormal));
    // A handle holding path-like text and an empty handle are both refused.
    EXPECT_FALSE(PostWindowMessage(WindowHandle { "../../x" }, 1, 0, 0));
    EXPECT_FALSE(PostWindowMessage(WindowHandle {}, 1, 0, 0));
}
