// The voucher query on its worker: progress and end reported from the worker, the wait cut short by Stop.
#include "FakeVoucherService.h"

#include "voucher/AuthenticatedTaxpayer.h"
#include "voucher/VoucherQueryThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace voucher {
namespace {

// Callbacks from the worker append to progress or set finished under lock, record the calling
// thread, and wake the test thread waiting on changed.
class VoucherQueryThreadTest : public testing::Test {
protected:
    using State = VoucherPage::DisplayState;

    void SetUp() override { SetAuthenticatedTaxpayer("91320100MA1X", "某某公司"); }

    // Blocks until the running query has reported its end.
    State AwaitEnd()
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return finished.has_value(); });
        const State state = *finished;
        // finished is cleared after reading, so the next AwaitEnd waits for the next query's end
        // instead of returning the old one.
        finished.reset();
        return state;
    }
    // Returns once any progress has been reported, that is, once the query is running on its
    // worker.
    void AwaitFirstProgress()
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return !progress.empty(); });
    }

    test::FakeVoucherService service;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<State, std::string>> progress;
    std::vector<std::thread::id> callers;
    std::optional<State> finished;
    // Declared last, so it is destroyed first: the query and its worker go away before the mutex,
    // condition variable and vectors that its callbacks use.
    VoucherQueryThread query { service,
        [] {
            return platform::LocalTime { 2026, 1, 20 };
        },
        [this](State state, const std::string& status) {
            std::lock_guard guard(lock);
            progress.emplace_back(state, status);
            callers.push_back(std::this_thread::get_id());
            changed.notify_all();
        },
        [this](State state) {
            std::lock_guard guard(lock);
            finished = state;
            callers.push_back(std::this_thread::get_id());
            changed.notify_all();
        } };
};

// Attempt one fails and attempt two succeeds. Each step arrives as progress, the success with an
// empty status, and no callback runs on the test thread. Index 10 from January 2026 is March 2025.
TEST_F(VoucherQueryThreadTest, RunsOnItsOwnThreadAndReportsEveryStep)
{
    service.results = { -1, 0 };
    service.table = [](VoucherTable& table) {
        table.count = 1;
        SetField(table.records[0].SPHM, "T1");
        SetField(table.records[0].SJJE, "1.00");
    };
    query.Start(10, true);
    EXPECT_EQ(AwaitEnd(), VoucherPage::LIST_SHOWN);

    const std::vector<std::pair<State, std::string>> expected = {
        { VoucherPage::QUERYING, "正在进行第 1 次查询，请稍等..." },
        { VoucherPage::QUERYING, "正在进行第 2 次查询，请稍等..." },
        { VoucherPage::LIST_SHOWN, "" },
    };
    EXPECT_EQ(progress, expected);
    for (const std::thread::id& caller : callers)
        EXPECT_NE(caller, std::this_thread::get_id());
    EXPECT_EQ(query.Page().Table().count, 1);
    EXPECT_EQ(query.Page().AmountWords(), "壹元");
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[0][2], "20250301");

    // The next query reuses the worker once the first has ended.
    query.Start(0, true);
    // No answer is left, so this query fails three times, bringing the calls from 2 to 5.
    EXPECT_EQ(AwaitEnd(), VoucherPage::QUERY_FAILED);
    EXPECT_EQ(service.calls.size(), 5u);
    EXPECT_EQ(progress.back().second, VoucherPage::kFailureText);
}

// Without the cache the worker first waits three seconds. Stop ends that wait at once, the end is
// reported in the state the query had, QUERYING, and the service is never called.
TEST_F(VoucherQueryThreadTest, StopCutsTheWaitShortAndMakesNoAttempt)
{
    service.results = { 0 };
    query.Start(0, false); // waits 3 seconds before the first attempt
    AwaitFirstProgress();
    query.Stop();
    EXPECT_EQ(AwaitEnd(), VoucherPage::QUERYING);
    EXPECT_TRUE(service.calls.empty());

    // A stopped thread starts the next query as usual.
    query.Start(0, true);
    EXPECT_EQ(AwaitEnd(), VoucherPage::LIST_SHOWN);
    EXPECT_EQ(service.calls.size(), 1u);
}

// Leaving the scope destroys the query during its wait; by then the end callback has run with
// QUERYING, and no call was made.
TEST(VoucherQueryThread, DestroyingItStopsAWaitingQuery)
{
    SetAuthenticatedTaxpayer("91320100MA1X", "某某公司");
    test::FakeVoucherService service;
    std::optional<VoucherPage::DisplayState> finished;
    {
        VoucherQueryThread query(
            service,
            [] {
                return platform::LocalTime { 2026, 1, 20 };
            },
            [](VoucherPage::DisplayState, const std::string&) {},
            [&](VoucherPage::DisplayState state) { finished = state; });
        query.Start(0, false);
    }
    EXPECT_EQ(finished, VoucherPage::QUERYING);
    EXPECT_TRUE(service.calls.empty());
}

} // namespace
} // namespace voucher
