// The poll thread: first reading at once, failing calls, stopping in the middle of a long wait.
#include "FakeCorvaneLink.h"
#include "ScriptedKeyQuery.h"

#include "watcher/PollThread.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using watchertest::FakeCorvaneLink;
using watchertest::ScriptedKeyQuery;

namespace {

struct PollParts {
    ScriptedKeyQuery* query;
    FakeCorvaneLink* link;
    std::unique_ptr<watcher::PollThread> thread;
};

PollParts StartPolling(std::vector<std::optional<std::string>> script, std::chrono::milliseconds interval)
{
    auto query = std::make_unique<ScriptedKeyQuery>(std::move(script));
    auto link = std::make_unique<FakeCorvaneLink>();
    PollParts parts { query.get(), link.get(), nullptr };
    parts.thread = std::make_unique<watcher::PollThread>(std::move(query), std::move(link), interval);
    return parts;
}

} // namespace

TEST(PollThreadTest, KeyPresentAtStartIsReportedAtOnceAndStoppingCutsTheWaitShort)
{
    // With an hour between readings, only the immediate first one can happen within the test; the end
    // of the test stops the thread in the middle of that hour.
    PollParts parts = StartPolling({ "0" }, 1h);
    ASSERT_EQ(parts.query->WaitForCalls(1), 1u);
    std::vector<std::string> actions;
    for (int i = 0; i < 1000 && actions.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        actions = parts.link->Actions();
    }
    EXPECT_EQ(actions, std::vector<std::string> { "start" });
}

TEST(PollThreadTest, FailingAndThrowingCallsKeepTheStateAndTheThreadGoesOn)
{
    PollParts parts = StartPolling({ std::nullopt, "throw", "0", "throw", std::nullopt, "", "1" }, 1ms);
    // The eighth call starts after the seventh answer was handled.
    ASSERT_GE(parts.query->WaitForCalls(8), 8u);
    EXPECT_EQ(parts.link->Actions(), (std::vector<std::string> { "start", "notify 1" }));
}
