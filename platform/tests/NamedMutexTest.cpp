// Named mutexes within one process and across two, including a holder that is killed.
#include "SystemTestSupport.h"

#include "platform/NamedMutex.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace systemtest;

// Within one process, a second Create on a taken name succeeds but does not own the mutex and
// reports Existed. A different name is independent of it.
TEST(NamedMutexTest, FirstCreatorOwnsLaterOnesSeeItExisting)
{
    testsupport::Sandbox sandbox;
    NamedMutex first;
    ASSERT_TRUE(first.Create("FirstName"));
    EXPECT_TRUE(first.IsOwned());
    EXPECT_FALSE(first.Existed());

    NamedMutex second;
    ASSERT_TRUE(second.Create("FirstName"));
    EXPECT_FALSE(second.IsOwned());
    EXPECT_TRUE(second.Existed());

    NamedMutex other;
    ASSERT_TRUE(other.Create("OtherName"));
    EXPECT_TRUE(other.IsOwned());

    // After Release the name is free again, so the third Create owns it and reports that it did
    // not exist.
    first.Release();
    NamedMutex third;
    ASSERT_TRUE(third.Create("FirstName"));
    EXPECT_TRUE(third.IsOwned());
    EXPECT_FALSE(third.Existed());
}

TEST(NamedMutexTest, NamesBecomeOneFileNameAndEmptyNamesFail)
{
    testsupport::Sandbox sandbox;
    struct Case {
        const char* name;
        const char* file;
    };
    // Slashes and backslashes become '_', so "../../etc/x" names one file inside the lock folder
    // rather than a path outside it. Each file takes the ".mutex" suffix.
    const Case cases[] = {
        { "FirstName", "FirstName" },
        { "Local\\FirstName", "Local_FirstName" },
        { "../../etc/x", ".._.._etc_x" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LockFileName(c.name), c.file);
        NamedMutex mutex;
        ASSERT_TRUE(mutex.Create(c.name)) << c.name;
        EXPECT_TRUE(FileExists(JoinPath(NamedLockFolder(), std::string(c.file) + ".mutex"))) << c.name;
    }
    NamedMutex unnamed;
    // An empty name fails, and the handle is left unowned.
    EXPECT_FALSE(unnamed.Create(""));
    EXPECT_FALSE(unnamed.IsOwned());
}

TEST(NamedMutexTest, AnotherProcessHoldsItUntilItIsKilled)
{
    testsupport::Sandbox sandbox;
    const std::string name = UniqueName("FirstName");
    const std::string report = sandbox.Path("mutex-report");
    ChildProcess holder;
    // The helper takes the mutex, writes "owned" to the report, and holds the mutex for 60000 ms
    // unless it is killed.
    ASSERT_TRUE(holder.Start(HelperPath(), { "mutex", name, report, "60000" }));
    ASSERT_EQ(WaitForLines(report, 1), std::vector<std::string> { "owned" });

    NamedMutex whileHeld;
    ASSERT_TRUE(whileHeld.Create(name));
    EXPECT_TRUE(whileHeld.Existed());
    EXPECT_FALSE(whileHeld.IsOwned());

    // A dead holder leaves its lock file behind, but not its ownership.
    ASSERT_TRUE(holder.Terminate());
    // The test expects a killed child's status as 128 plus the signal number, 9 being SIGKILL.
    EXPECT_EQ(holder.Wait(), 128 + 9);
    NamedMutex afterDeath;
    ASSERT_TRUE(afterDeath.Create(name));
    EXPECT_TRUE(afterDeath.IsOwned());
    EXPECT_FALSE(afterDeath.Existed());

    // And now the other process is the one that finds it taken.
    const std::string second = sandbox.Path("mutex-report-2");
    ChildProcess late;
    // With a hold time of 0, the helper only tries the name, reports "existed" because this
    // process owns it, and exits with 0.
    ASSERT_TRUE(late.Start(HelperPath(), { "mutex", name, second, "0" }));
    EXPECT_EQ(late.Wait(), 0);
    EXPECT_EQ(WaitForLines(second, 1), std::vector<std::string> { "existed" });
}
