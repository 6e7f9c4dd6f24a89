// The link to the main program through real processes and windows, alone and driven by the poll thread.
#include "CorvaneFolder.h"
#include "ScriptedKeyQuery.h"

#include "platform/Paths.h"
#include "platform/WindowRegistration.h"
#include "watcher/CorvaneProcessLink.h"
#include "watcher/PollThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

using namespace std::chrono_literals;
using watcher::CorvaneProcessLink;
using watchertest::CorvaneFolder;
using watchertest::KeyMessage;
using watchertest::ScriptedKeyQuery;
using Lines = std::vector<std::string>;

namespace {

// The title NotifyCorvane looks for, which differs from the title Nelvix paints in its own window.
constexpr const char* kTitle = "NorvaleVelmoraCA证书助手";

class CorvaneLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A Corvane already running would make IsCorvaneRunning true and change every expectation
        // below.
        ASSERT_TRUE(watchertest::WaitUntilNoCorvaneRuns())
            << "another program named Corvane runs on this machine";
    }

    // A poll thread with the real link; the script's last answer repeats.
    std::unique_ptr<watcher::PollThread> Poll(
        ScriptedKeyQuery*& query, std::vector<std::optional<std::string>> script)
    {
        auto owned = std::make_unique<ScriptedKeyQuery>(std::move(script));
        // The raw pointer is taken before ownership moves into the thread, and stays usable only
        // while the returned PollThread lives.
        query = owned.get();
        return std::make_unique<watcher::PollThread>(
            std::move(owned), std::make_unique<CorvaneProcessLink>(), 5ms);
    }

    CorvaneFolder folder;
    CorvaneProcessLink link;
};

std::size_t CountOf(const Lines& lines, const std::string& line)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

} // namespace

TEST_F(CorvaneLinkTest, OnlyAProgramNamedExactlyCorvaneCountsAsRunning)
{
    struct Case {
        const char* name;
        bool running;
    };
    // Only the exact, case-sensitive name counts; a suffix, an extension or one letter less all
    // miss.
    const Case cases[] = { { "Corvane", true }, { "corvane", false }, { "Corvane.exe", false },
        { "CorvaneX", false }, { "Corvan", false } };
    for (const Case& c : cases) {
        folder.AddProgram(c.name);
        folder.Linger(c.name);
        EXPECT_EQ(link.IsCorvaneRunning(), c.running) << c.name;
        // Each copy is stopped before the next case, so every case sees only its own process.
        folder.StopLingering();
    }
    EXPECT_FALSE(link.IsCorvaneRunning());
}

TEST_F(CorvaneLinkTest, StartsCorvaneFromTheCurrentFolderWithUsbKey)
{
    ASSERT_TRUE(link.StartCorvane());
    EXPECT_EQ(folder.ArgumentLines(1), Lines { "USBKey" });

    // Never searched elsewhere: a current folder without the program cannot start it.
    std::filesystem::current_path(folder.sandbox.MakeDir("empty"));
    EXPECT_FALSE(link.StartCorvane());
}

TEST_F(CorvaneLinkTest, NotifiesOnlyTheWindowWithTheMainTitle)
{
    // With no window registered this must not fail or block.
    link.NotifyCorvane(0); // no window: goes nowhere
    std::atomic<int> nearMisses { 0 };
    platform::WindowRegistration near;
    // A title with a trailing space: the checks below expect it to receive nothing.
    ASSERT_TRUE(near.Register("SINGLE_INSTANCE_APP_CERT", std::string(kTitle) + " ",
        [&](const platform::WindowEvent&) { ++nearMisses; }));
    link.NotifyCorvane(1);

    folder.RegisterMainWindow(kTitle);
    link.NotifyCorvane(1);
    link.NotifyCorvane(0);
    // Only the two calls made after registration arrive; the one before it had no matching window.
    EXPECT_EQ(folder.Posted(2), (Lines { KeyMessage(1), KeyMessage(0) }));
    near.Unregister();
    EXPECT_EQ(nearMisses, 0);
}

TEST_F(CorvaneLinkTest, InsertingWithCorvaneNotRunningStartsItOnceWithUsbKey)
{
    ScriptedKeyQuery* query = nullptr;
    // The answers "1", "", "0" read as absent, unchanged, present: one start, and the repeated "0"
    // changes nothing.
    auto poll = Poll(query, { "1", "", "0" });
    ASSERT_EQ(folder.ArgumentLines(1), Lines { "USBKey" });
    // Many more readings of a present key, some after the started copy has ended: nothing more starts.
    ASSERT_GE(query->WaitForCalls(query->WaitForCalls(0) + 50), 50u);
    poll.reset();
    EXPECT_EQ(folder.ArgumentLines(), Lines { "USBKey" });
}

TEST_F(CorvaneLinkTest, RemovingAndInsertingWhileCorvaneRunsPostsOneThenZero)
{
    folder.RegisterMainWindow(kTitle);
    folder.Linger();
    ScriptedKeyQuery* query = nullptr;
    // The trace is "0" notify 0, "0" nothing, "1" notify 1, "" kept, "1" nothing, "0" notify 0:
    // three posts, and no start because a copy is lingering.
    auto poll = Poll(query, { "0", "0", "1", "", "1", "0" });
    ASSERT_EQ(folder.Posted(3), (Lines { KeyMessage(0), KeyMessage(1), KeyMessage(0) }));
    query->WaitForCalls(query->WaitForCalls(0) + 20);
    poll.reset();
    // After the thread is gone the count is still three, so the repeated last "0" posted nothing
    // more.
    EXPECT_EQ(folder.Posted(0).size(), 3u);
    EXPECT_EQ(CountOf(folder.ArgumentLines(), "USBKey"), 0u); // running: nothing is started
}

TEST_F(CorvaneLinkTest, AnyOtherNonEmptyAnswerCountsAsAbsentAndAnEmptyOneKeepsTheState)
{
    folder.RegisterMainWindow(kTitle);
    folder.Linger();
    ScriptedKeyQuery* query = nullptr;
    // The four posts come from the first "0", the error text, the later "0" and "2"; "throw"
    // leaves the key present, so the "0" right after it posts nothing.
    auto poll = Poll(query, { "0", "", std::nullopt, "throw", "0", "##未检测到USBKey", "", "0", "2" });
    ASSERT_EQ(folder.Posted(4), (Lines { KeyMessage(0), KeyMessage(1), KeyMessage(0), KeyMessage(1) }));
    query->WaitForCalls(query->WaitForCalls(0) + 20);
    poll.reset();
    EXPECT_EQ(folder.Posted(0).size(), 4u);
}
