// Named semaphores: counts, timed waits, two processes, and units of a killed holder given back.
#include "SystemTestSupport.h"

#include "platform/NamedSemaphore.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;
using namespace systemtest;
using namespace std::chrono_literals;
using WaitResult = NamedSemaphore::WaitResult;

TEST(NamedSemaphoreTest, BadCountsAreRefused)
{
    struct Case {
        const char* name;
        unsigned initial;
        unsigned maximum;
    };
    const std::string name = UniqueName("ROVA_SEMPHORE");
    const Case cases[] = { { name.c_str(), 0, 0 }, { name.c_str(), 2, 1 }, { "", 1, 1 } };
    for (const Case& c : cases) {
        NamedSemaphore semaphore;
        EXPECT_FALSE(semaphore.Open(c.name, c.initial, c.maximum)) << c.initial << "/" << c.maximum;
        EXPECT_FALSE(semaphore.IsOpen());
        EXPECT_EQ(semaphore.Wait(0ms), WaitResult::Failed);
        EXPECT_FALSE(semaphore.Release());
    }
}

TEST(NamedSemaphoreTest, CountsWaitsAndReleasesUpToTheMaximum)
{
    const std::string name = UniqueName("ROVA_SEMPHORE");
    NamedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Open(name, 1, 2));
    EXPECT_FALSE(semaphore.Existed());
    EXPECT_EQ(semaphore.Count(), 1u);
    EXPECT_EQ(semaphore.Wait(0ms), WaitResult::Signaled);
    EXPECT_EQ(semaphore.Count(), 0u);
    EXPECT_EQ(semaphore.Wait(150ms), WaitResult::TimedOut);
    EXPECT_TRUE(semaphore.Release());
    EXPECT_TRUE(semaphore.Release());
    EXPECT_EQ(semaphore.Count(), 2u);
    EXPECT_FALSE(semaphore.Release()) << "the count never passes the maximum";
    EXPECT_EQ(semaphore.Count(), 2u);

    // A second handle shares the count and keeps the creator's counts.
    NamedSemaphore second;
    ASSERT_TRUE(second.Open(name, 0, 5));
    EXPECT_TRUE(second.Existed());
    EXPECT_EQ(second.Count(), 2u);
    EXPECT_EQ(second.Wait(0ms), WaitResult::Signaled);
    EXPECT_EQ(semaphore.Count(), 1u);
    EXPECT_TRUE(second.Release());
    EXPECT_FALSE(second.Release());
}

TEST(NamedSemaphoreTest, TheLastCloseEndsItAndTheNextOpenStartsAfresh)
{
    const std::string name = UniqueName("ROVA_SEMPHORE");
    {
        NamedSemaphore semaphore;
        ASSERT_TRUE(semaphore.Open(name, 1, 1));
        ASSERT_EQ(semaphore.Wait(0ms), WaitResult::Signaled);
    }
    NamedSemaphore again;
    ASSERT_TRUE(again.Open(name, 1, 1));
    EXPECT_FALSE(again.Existed());
    EXPECT_EQ(again.Count(), 1u);
}

TEST(NamedSemaphoreTest, AWaiterInAnotherProcessWakesOnRelease)
{
    testsupport::Sandbox sandbox;
    const std::string name = UniqueName("ROVA_SEMPHORE");
    NamedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Open(name, 1, 1));
    ASSERT_EQ(semaphore.Wait(0ms), WaitResult::Signaled);

    const std::string report = sandbox.Path("waiter");
    ChildProcess waiter;
    ASSERT_TRUE(waiter.Start(HelperPath(), { "semaphore", name, report, "30000", "0" }));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(WaitForLines(report, 1, 0ms).empty()) << "the waiter must still be waiting";
    EXPECT_TRUE(semaphore.Release());
    EXPECT_EQ(WaitForLines(report, 1), std::vector<std::string> { "existed=1 signaled" });
    EXPECT_EQ(waiter.Wait(), 0);
    // The waiter ended normally without releasing: its unit came back when it closed.
    EXPECT_EQ(semaphore.Count(), 1u);
}

// Another process that took the only unit of a fresh semaphore and keeps it until it is killed.
class SemaphoreHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string report = m_sandbox.Path("holder");
        ASSERT_TRUE(m_holder.Start(HelperPath(), { "semaphore", m_name, report, "0", "60000" }));
        ASSERT_EQ(WaitForLines(report, 1), std::vector<std::string> { "existed=0 signaled" });
    }
    void KillHolder()
    {
        ASSERT_TRUE(m_holder.Terminate());
        EXPECT_EQ(m_holder.Wait(), 128 + 9);
    }

    testsupport::Sandbox m_sandbox;
    const std::string m_name = UniqueName("ROVA_SEMPHORE");
    ChildProcess m_holder;
};

TEST_F(SemaphoreHolderTest, UnitsOfAKilledHolderAreGivenBack)
{
    NamedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Open(m_name, 1, 1));
    EXPECT_TRUE(semaphore.Existed());
    EXPECT_EQ(semaphore.Wait(200ms), WaitResult::TimedOut);

    KillHolder();
    EXPECT_EQ(semaphore.Wait(10s), WaitResult::Signaled);
    EXPECT_EQ(semaphore.Count(), 0u);
    EXPECT_TRUE(semaphore.Release());
    EXPECT_FALSE(semaphore.Release());
}

TEST_F(SemaphoreHolderTest, AHandleOpenedAfterAllHoldersDiedStartsAfresh)
{
    KillHolder();
    NamedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Open(m_name, 1, 1));
    EXPECT_FALSE(semaphore.Existed());
    EXPECT_EQ(semaphore.Wait(0ms), WaitResult::Signaled);
}
