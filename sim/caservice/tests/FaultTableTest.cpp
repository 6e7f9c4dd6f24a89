// Fault lookup by path and method, use counts and interruptible delays.
#include "sim/caservice/FaultTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace caservice;

// Checks FaultTable, which hands out faults by path through Take. A fault with a method applies
// only to that method. times limits how many requests a fault changes, and after lets that many
// requests pass first. Clear removes a fault by path. Delay returns early once Stop is called from
// another thread.
TEST(FaultTableTest, AppliesByPathAndMethodAndCountsUses)
{
    FaultTable table;
    Fault drop;
    drop.method = "GET";
    drop.times = 2;
    drop.dropMidBody = true;
    table.Set("/a", drop);
    Fault status;
    status.status = 500;
    table.Set("/b", status);

    // A HEAD request to /a and a request to a path with no fault both get nothing.
    EXPECT_FALSE(table.Take("/a", "HEAD"));
    EXPECT_FALSE(table.Take("/c", "GET"));
    EXPECT_TRUE(table.Take("/a", "GET"));
    EXPECT_TRUE(table.Take("/a", "GET"));
    EXPECT_FALSE(table.Take("/a", "GET")) << "used up after two requests";
    // A fault with no method or times set applies to every request, whatever its method.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.Take("/b", "POST").value_or(Fault {}).status, 500);
    table.Clear("/b");
    EXPECT_FALSE(table.Take("/b", "GET"));
    table.Set("/a", drop);
    // An empty path clears /a as well.
    table.Clear("");
    EXPECT_FALSE(table.Take("/a", "GET"));
}

TEST(FaultTableTest, AppliesOnlyAfterTheRequestsItLetsThrough)
{
    FaultTable table;
    Fault late;
    late.after = 2;
    late.times = 1;
    late.status = 503;
    table.Set("/a", late);
    EXPECT_FALSE(table.Take("/a", "POST"));
    EXPECT_FALSE(table.Take("/a", "POST"));
    EXPECT_EQ(table.Take("/a", "POST").value_or(Fault {}).status, 503);
    EXPECT_FALSE(table.Take("/a", "POST")) << "used up";
}

TEST(FaultTableTest, StopCutsADelayShort)
{
    FaultTable table;
    const auto start = std::chrono::steady_clock::now();
    std::thread stopper([&table] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        table.Stop();
    });
    // Without the Stop called 50 ms in, this delay would outlast the 30-second bound checked
    // below.
    table.Delay(60000);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}
