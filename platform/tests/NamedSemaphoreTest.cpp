// Named semaphores: counts, timed waits, two processes, and units of a killed holder given back.
#include "LockHolderTest.h"
#include "SystemTestSupport.h"

#include "platform/NamedSemaphore.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace systemtest;
using namespace std::chrono_literals;
using WaitResult = NamedSemaphore::WaitResult;
namespace fs = std::filesystem;

TEST(NamedSemaphoreTest, BadCountsAreRefused)
{
    struct Case {
        const char* name;
        unsigned initial;
        unsigned maximum;
    };
    const std::string name = UniqueName("ROVA_SEMPHORE");
    // Refused cases: a maximum of 0, an initial count above the maximum, and an empty name.
    const Case cases[] = { { name.c_str(), 0, 0 }, { name.c_str(), 2, 1 }, { "", 1, 1 } };
    for (const Case& c : cases) {
        NamedSemaphore semaphore;
        EXPECT_FALSE(semaphore.Open(c.name, c.initial, c.maximum)) << c.initial << "/" << c.maximum;
        EXPECT_FALSE(semaphore.IsOpen());
        // A handle whose Open failed stays closed: Wait reports Failed and Release returns false.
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
    // The count is 0, so the wait runs out its 150 ms and reports TimedOut.
    EXPECT_EQ(semaphore.Wait(150ms), WaitResult::TimedOut);
    EXPECT_TRUE(semaphore.Release());
    EXPECT_TRUE(semaphore.Release());
    EXPECT_EQ(semaphore.Count(), 2u);
    // With maximum 2, the third Release would make the count 3, so it is refused and the count
    // stays 2.
    EXPECT_FALSE(semaphore.Release()) << "the count never passes the maximum";
    EXPECT_EQ(semaphore.Count(), 2u);

    // A second handle shares the count and keeps the creator's count; the maximum is each caller's own.
    NamedSemaphore second;
    // The initial count of 0 is ignored because the semaphore exists, so the shared count stays 2.
    ASSERT_TRUE(second.Open(name, 0, 2));
    EXPECT_TRUE(second.Existed());
    EXPECT_EQ(second.Count(), 2u);
    EXPECT_EQ(second.Wait(0ms), WaitResult::Signaled);
    EXPECT_EQ(semaphore.Count(), 1u);
    EXPECT_TRUE(second.Release());
    // Traced with numbers: second's wait takes the count from 2 to 1, its release brings it back
    // to 2, and a further release would pass second's own maximum of 2.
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
    // The first handle was destroyed while it held its unit. As the last handle it ended the
    // semaphore, so this Open creates it again with count 1, not with the 0 left by that wait.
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
    // The only unit is taken, so the waiter in the other process has to block.
    ASSERT_EQ(semaphore.Wait(0ms), WaitResult::Signaled);

    const std::string report = sandbox.Path("waiter");
    ChildProcess waiter;
    // As in LockHolderTest, the last argument is the hold time. At 0, the waiter reports and exits
    // as soon as it has its unit.
    ASSERT_TRUE(waiter.Start(HelperPath(), { "semaphore", name, report, "30000", "0" }));
    std::this_thread::sleep_for(300ms);
    // The 300 ms sleep gives the waiter time to reach its wait. A 0 ms look at the report must
    // find no line yet.
    EXPECT_TRUE(WaitForLines(report, 1, 0ms).empty()) << "the waiter must still be waiting";
    EXPECT_TRUE(semaphore.Release());
    // "existed=1" shows the child opened the semaphore this process made, and "signaled" shows it
    // got the released unit.
    EXPECT_EQ(WaitForLines(report, 1), std::vector<std::string> { "existed=1 signaled" });
    EXPECT_EQ(waiter.Wait(), 0);
    // The waiter ended normally without releasing: its unit came back when it closed.
    EXPECT_EQ(semaphore.Count(), 1u);
}

// Another process that took the only unit of a fresh semaphore and keeps it until it is killed.
class SemaphoreHolderTest : public LockHolderTest {
protected:
    // The report "existed=0 signaled" confirms the holder created a fresh semaphore and took its
    // only unit before any test body runs.
    void SetUp() override { StartHolder("semaphore", "existed=0 signaled"); }
};

TEST_F(SemaphoreHolderTest, UnitsOfAKilledHolderAreGivenBack)
{
    NamedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Open(m_name, 1, 1));
    EXPECT_TRUE(semaphore.Existed());
    // The holder keeps the only unit, so a 200 ms wait here times out.
    EXPECT_EQ(semaphore.Wait(200ms), WaitResult::TimedOut);

    KillHolder();
    // Once the holder is killed, its unit is given back, and 10 s leaves ample time for that.
    EXPECT_EQ(semaphore.Wait(10s), WaitResult::Signaled);
    EXPECT_EQ(semaphore.Count(), 0u);
    EXPECT_TRUE(semaphore.Release());
    // The count is 1 again, which is the maximum, so a second release is refused.
    EXPECT_FALSE(semaphore.Release());
}

TEST_F(SemaphoreHolderTest, AHandleOpenedAfterAllHoldersDiedStartsAfresh)
{
    KillHolder();
    NamedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Open(m_name, 1, 1));
    // With every holder gone, the next Open finds no semaphore and starts a fresh one with its
    // unit free.
    EXPECT_FALSE(semaphore.Existed());
    EXPECT_EQ(semaphore.Wait(0ms), WaitResult::Signaled);
}

// The record folders under a folder of the test's own: who owns them, their modes, links and stray files.
class SemaphoreFolderTest : public ::testing::Test {
protected:
    // Records go under the sandbox's own "shm" folder, and TearDown undoes the override so it does
    // not outlive this sandbox.
    void SetUp() override { OverrideSemaphoreFolder(m_sandbox.MakeDir("shm")); }
    void TearDown() override { OverrideSemaphoreFolder(""); }

    std::string UserFolder() const { return m_sandbox.Path("shm/velmora-sem-" + std::to_string(::getuid())); }
    std::string RecordFolder() const { return UserFolder() + "/" + m_name + ".sem"; }
    static fs::perms Mode(const std::string& path)
    {
        // symlink_status reports a link's own mode rather than its target's, so a planted link is
        // seen as what it is.
        return fs::symlink_status(path).permissions() & fs::perms::all;
    }
    // A folder of this user that nothing here may change, holding one file.
    std::string Victim()
    {
        // This owner-only folder holds a file. The cases link to it, so any change through a link
        // would show here.
        const std::string victim = m_sandbox.MakeDir("victim");
        fs::permissions(victim, fs::perms::owner_all);
        m_sandbox.WriteFile("victim/precious", "1");
        return victim;
    }

    testsupport::Sandbox m_sandbox;
    const std::string m_name = UniqueName("ROVA_SEMPHORE");
};

TEST_F(SemaphoreFolderTest, RecordsAndTheSemaphoreAreClosedToOtherUsers)
{
    NamedSemaphore semaphore;
    ASSERT_TRUE(semaphore.Open(m_name, 1, 1));
    ASSERT_EQ(semaphore.Wait(0ms), WaitResult::Signaled);
    EXPECT_EQ(Mode(UserFolder()), fs::perms::owner_all);
    EXPECT_EQ(Mode(RecordFolder()), fs::perms::owner_all);
    std::size_t records = 0;
    for (const auto& entry : fs::directory_iterator(RecordFolder())) {
        EXPECT_EQ(Mode(entry.path()), fs::perms::owner_read | fs::perms::owner_write) << entry.path();
        ++records;
    }
    // Exactly one record exists, for the single unit this handle holds. Its mode is 0600, and both
    // folders are 0700.
    EXPECT_EQ(records, 1u);
    const std::string shared = "/dev/shm/sem.velmora." + std::to_string(::getuid()) + "." + m_name;
    ASSERT_TRUE(fs::exists(shared));
    // The shared semaphore object under /dev/shm is also readable and writable only by its owner.
    EXPECT_EQ(Mode(shared), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SemaphoreFolderTest, AFolderThatIsNotPrivateIsRefusedAndLeftAsItIs)
{
    const std::string victim = Victim();
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string path; // checked unchanged afterwards
        fs::perms mode;
    };
    const Case cases[] = {
        { "the user folder open to all",
            [&] {
                fs::create_directory(UserFolder());
                fs::permissions(UserFolder(), fs::perms::all);
                // WriteFile takes paths relative to the sandbox, so the root and its separator are
                // cut off the front.
                m_sandbox.WriteFile(UserFolder().substr(m_sandbox.Root().size() + 1) + "/precious", "1");
            },
            UserFolder(), fs::perms::all },
        { "the user folder a link", [&] { fs::create_directory_symlink(victim, UserFolder()); }, victim,
            fs::perms::owner_all },
        { "the record folder a link",
            [&] {
                fs::create_directory(UserFolder());
                fs::permissions(UserFolder(), fs::perms::owner_all);
                fs::create_directory_symlink(victim, RecordFolder());
            },
            victim, fs::perms::owner_all },
        { "the record folder open to all",
            [&] {
                fs::create_directory(UserFolder());
                fs::permissions(UserFolder(), fs::perms::owner_all);
                fs::create_directory(RecordFolder());
                fs::permissions(RecordFolder(), fs::perms::all);
                m_sandbox.WriteFile(RecordFolder().substr(m_sandbox.Root().size() + 1) + "/precious", "1");
            },
            RecordFolder(), fs::perms::all },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all on a symlink removes the link and not the folder it points to, so a planted
        // link can be cleared without touching the victim.
        fs::remove_all(UserFolder());
        c.plant();
        NamedSemaphore semaphore;
        EXPECT_FALSE(semaphore.Open(m_name, 1, 1));
        // Open must fail and change neither the mode of the planted folder nor the "precious" file
        // inside it.
        EXPECT_EQ(Mode(c.path), c.mode);
        EXPECT_TRUE(fs::exists(c.path + "/precious"));
    }
    // Only root can hand the folder to other ids, so this case runs only under root.
    if (::geteuid() == 0) {
        fs::remove_all(UserFolder());
        fs::create_directory(UserFolder());
        fs::permissions(UserFolder(), fs::perms::owner_all);
        m_sandbox.WriteFile(UserFolder().substr(m_sandbox.Root().size() + 1) + "/precious", "1");
        ASSERT_EQ(::chown(UserFolder().c_str(), 65534, 65534), 0);
        NamedSemaphore semaphore;
        EXPECT_FALSE(semaphore.Open(m_name, 1, 1)) << "another user's folder";
        EXPECT_TRUE(fs::exists(UserFolder() + "/precious"));
    }
}

TEST_F(SemaphoreFolderTest, OnlyHolderRecordsAreReclaimedAndLinksAreNotFollowed)
{
    NamedSemaphore holder;
    ASSERT_TRUE(holder.Open(m_name, 1, 1));
    ASSERT_EQ(holder.Wait(0ms), WaitResult::Signaled);
    // A stray file, a maximum that is not ours to take, and a record that is a link to a file outside.
    const std::string folder = RecordFolder().substr(m_sandbox.Root().size() + 1);
    // Three plants: a stray file, a "max" file claiming 5, and a link named h-1-1 that points to a
    // file outside.
    m_sandbox.WriteFile(folder + "/notes.txt", "1");
    m_sandbox.WriteFile(folder + "/max", "5");
    m_sandbox.WriteFile("outside", "1");
    fs::create_symlink(m_sandbox.Path("outside"), RecordFolder() + "/h-1-1");

    NamedSemaphore second;
    ASSERT_TRUE(second.Open(m_name, 0, 1));
    EXPECT_TRUE(second.Existed());
    // The holder still keeps the only unit, and no planted entry was taken for a record that could
    // give one back.
    EXPECT_EQ(second.Wait(300ms), WaitResult::TimedOut) << "no unit came from the planted files";
    EXPECT_TRUE(holder.Release());
    // After the holder's release the count is 1, which equals second's own maximum of 1, so the 5
    // in "max" lets no further release through.
    EXPECT_FALSE(second.Release()) << "the maximum is the caller's, not the file's";
    EXPECT_EQ(second.Count(), 1u);
    holder.Close();
    second.Close();
    EXPECT_EQ(platform::ReadWholeFile(RecordFolder() + "/notes.txt"), "1");
    EXPECT_EQ(platform::ReadWholeFile(RecordFolder() + "/max"), "5");
    EXPECT_TRUE(fs::is_symlink(RecordFolder() + "/h-1-1"));
    // After both handles close, the stray files and the link are still there, and the file outside
    // was not changed through the link.
    EXPECT_EQ(platform::ReadWholeFile(m_sandbox.Path("outside")), "1");
}
