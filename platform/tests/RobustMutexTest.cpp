// Robust shared mutexes: locking, threads and processes, a killed holder, and the rules of its file.
#include "LockHolderTest.h"
#include "SystemTestSupport.h"

#include "platform/FileIo.h"
#include "platform/Process.h"
#include "platform/RobustMutex.h"
#include "platform/SemaphoreFolder.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <ostream>
#include <unistd.h>

using namespace platform;
using namespace systemtest;
using namespace std::chrono_literals;
using LockResult = RobustMutex::LockResult;
namespace fs = std::filesystem;

namespace platform {

// Lets gtest print a LockResult by name in failure messages. The enum's value indexes kNames, so
// the array order must match the order of the enum's members.
void PrintTo(RobustMutex::LockResult result, std::ostream* out)
{
    static constexpr const char* kNames[] = { "LOCKED", "RECOVERED", "TIMED_OUT", "FAILED" };
    *out << kNames[static_cast<int>(result)];
}

} // namespace platform

namespace {

// Runs `work` on another thread and answers its result.
LockResult OnOtherThread(const std::function<LockResult()>& work)
{
    // std::launch::async runs work on a new thread, and get() waits for its result; the tests rely
    // on this because only the holding thread may unlock.
    return std::async(std::launch::async, work).get();
}

} // namespace

TEST(RobustMutexTest, AClosedHandleRefusesEverything)
{
    // These are three ways of not being open: never opened, a failed Open of an empty name, and
    // opened then closed.
    RobustMutex never;
    RobustMutex badName;
    EXPECT_FALSE(badName.Open(""));
    RobustMutex closed;
    ASSERT_TRUE(closed.Open(UniqueName("ROVA_SEMPHORE")));
    closed.Close();
    for (RobustMutex* mutex : { &never, &badName, &closed }) {
        EXPECT_FALSE(mutex->IsOpen());
        EXPECT_EQ(mutex->Lock(0ms), LockResult::FAILED);
        EXPECT_FALSE(mutex->Unlock());
    }
}

TEST(RobustMutexTest, OneHolderAtATimeAcrossHandlesAndThreads)
{
    const std::string name = UniqueName("ROVA_SEMPHORE");
    RobustMutex first;
    ASSERT_TRUE(first.Open(name));
    // Existed tells whether the named mutex was already there when Open ran: false for the first
    // handle, true for the second.
    EXPECT_FALSE(first.Existed());
    RobustMutex second;
    ASSERT_TRUE(second.Open(name));
    EXPECT_TRUE(second.Existed());

    ASSERT_EQ(first.Lock(0ms), LockResult::LOCKED);
    EXPECT_EQ(first.Lock(0ms), LockResult::FAILED) << "not re-entrant, and no wait on itself";
    // second is used on another thread, so it waits the full 150ms and times out while first holds
    // the lock.
    EXPECT_EQ(OnOtherThread([&] { return second.Lock(150ms); }), LockResult::TIMED_OUT);
    EXPECT_EQ(OnOtherThread([&] { return second.Unlock() ? LockResult::LOCKED : LockResult::FAILED; }),
        LockResult::FAILED)
        << "only the holding thread unlocks it";

    // A waiter on another thread gets it once the holder lets go.
    std::future<LockResult> waiter = std::async(std::launch::async, [&] {
        // The waiter unlocks before returning, so the main thread can lock through second
        // afterwards.
        const LockResult result = second.Lock(30s);
        second.Unlock();
        return result;
    });
    EXPECT_TRUE(first.Unlock());
    EXPECT_EQ(waiter.get(), LockResult::LOCKED);
    EXPECT_FALSE(first.Unlock()) << "no longer held";
    EXPECT_EQ(second.Lock(0ms), LockResult::LOCKED);
    EXPECT_TRUE(second.Unlock());
}

TEST(RobustMutexTest, ProcessesStartedTogetherCountUnderItWithoutLosingAnUpdate)
{
    testsupport::Sandbox sandbox;
    const std::string name = UniqueName("ROVA_SEMPHORE");
    sandbox.WriteFile("counter", "0");
    const std::string counter = sandbox.Path("counter");
    constexpr int kWorkers = 3;
    constexpr int kRounds = 150;
    // Three helper processes each run 150 rounds on the same mutex name and counter file. A final
    // count of 3 × 150 = 450 shows that no increment was lost.
    ChildProcess workers[kWorkers];
    for (ChildProcess& worker : workers)
        ASSERT_TRUE(worker.Start(HelperPath(), { "robustcount", name, counter, std::to_string(kRounds) }));
    for (ChildProcess& worker : workers)
        EXPECT_EQ(worker.Wait(), 0);
    EXPECT_EQ(ReadWholeFile(counter), std::to_string(kWorkers * kRounds));
}

// Another process that locked a fresh mutex and keeps it until it is killed.
class RobustMutexHolderTest : public LockHolderTest {
protected:
    // Starts the helper in robustmutex mode and expects it to report that it created the mutex
    // (existed=0) and locked it.
    void SetUp() override { StartHolder("robustmutex", "existed=0 locked"); }
};

TEST_F(RobustMutexHolderTest, AWaiterGetsTheMutexOfAKilledHolderAndItStaysUsable)
{
    RobustMutex mutex;
    ASSERT_TRUE(mutex.Open(m_name));
    EXPECT_TRUE(mutex.Existed());
    // The 200ms timeout shows that the holder really has the lock before it is killed.
    EXPECT_EQ(mutex.Lock(200ms), LockResult::TIMED_OUT);

    std::future<LockResult> waiter = std::async(std::launch::async, [&] {
        const LockResult result = mutex.Lock(30s);
        mutex.Unlock();
        return result;
    });
    KillHolder();
    // The result is RECOVERED rather than LOCKED, which tells the waiter that the previous holder
    // died while holding the mutex.
    EXPECT_EQ(waiter.get(), LockResult::RECOVERED);
    // The next lock is a plain LOCKED, so after recovery the mutex is consistent again.
    EXPECT_EQ(mutex.Lock(0ms), LockResult::LOCKED) << "made consistent, not left unusable";
    EXPECT_TRUE(mutex.Unlock());
}

TEST_F(RobustMutexHolderTest, AHandleOpenedAfterTheLastHolderDiedStartsAfresh)
{
    KillHolder();
    RobustMutex mutex;
    ASSERT_TRUE(mutex.Open(m_name));
    // Existed is false: with every handle gone, the mutex is made anew rather than found.
    EXPECT_FALSE(mutex.Existed());
    EXPECT_EQ(mutex.Lock(0ms), LockResult::LOCKED);
    EXPECT_TRUE(mutex.Unlock());
}

// The mutex files under a folder of the test's own.
class RobustMutexFolderTest : public ::testing::Test {
protected:
    // Each test points the mutex files at a sandbox folder, and TearDown passes an empty path back
    // to OverrideSemaphoreFolder.
    void SetUp() override { OverrideSemaphoreFolder(m_sandbox.MakeDir("shm")); }
    void TearDown() override { OverrideSemaphoreFolder(""); }

    std::string UserFolder() const
    {
        // Mutex files go into a per-user folder whose name ends with the effective user id.
        return m_sandbox.Path("shm/velmora-sem-" + std::to_string(::geteuid()));
    }
    std::string File() const { return UserFolder() + "/" + m_name + ".mutex"; }
    static fs::perms Mode(const std::string& path)
    {
        // symlink_status reads a link's own mode rather than its target's, so a planted link is
        // seen as a link.
        return fs::symlink_status(path).permissions() & fs::perms::all;
    }
    void MakeUserFolder(fs::perms mode)
    {
        fs::create_directory(UserFolder());
        fs::permissions(UserFolder(), mode);
    }

    testsupport::Sandbox m_sandbox;
    const std::string m_name = UniqueName("ROVA_SEMPHORE");
};

TEST_F(RobustMutexFolderTest, TheFileIsPrivateAndGoesWithTheLastHandle)
{
    RobustMutex first;
    ASSERT_TRUE(first.Open(m_name));
    EXPECT_EQ(first.Lock(0ms), LockResult::LOCKED);
    // The user folder must be mode 0700 and the file 0600, and the file must be a regular file,
    // not a link.
    EXPECT_EQ(Mode(UserFolder()), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
    EXPECT_EQ(Mode(File()), fs::perms::owner_read | fs::perms::owner_write);

    RobustMutex second;
    ASSERT_TRUE(second.Open(m_name));
    first.Close();
    EXPECT_TRUE(fs::exists(File())) << "still open through the second handle";
    // Closing the first handle while it held the lock released it, so second locks at once.
    EXPECT_EQ(second.Lock(0ms), LockResult::LOCKED) << "the first handle's close let it go";
    second.Close();
    // Closing the last handle removes the file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File())));

    RobustMutex again;
    ASSERT_TRUE(again.Open(m_name));
    EXPECT_FALSE(again.Existed());
    EXPECT_EQ(again.Lock(0ms), LockResult::LOCKED);
}

TEST_F(RobustMutexFolderTest, UnsafeFilesAndFoldersAreRefusedAndLeftAsTheyAre)
{
    m_sandbox.WriteFile("victim", "precious");
    const std::string victim = m_sandbox.Path("victim");
    const std::string victimFolder = m_sandbox.MakeDir("victims");
    fs::permissions(victimFolder, fs::perms::owner_all);
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string path; // its mode and content checked unchanged afterwards
    };
    // Each case plants one unsafe setup: the mutex file as a link to another file, the file open
    // to others (0644), the user folder as a link to another folder, or the user folder open to
    // all. Open must fail and leave the planted target unchanged.
    const Case cases[] = {
        { "the file a link",
            [&] {
                MakeUserFolder(fs::perms::owner_all);
                fs::create_symlink(victim, File());
            },
            victim },
        { "the file open to others",
            [&] {
                MakeUserFolder(fs::perms::owner_all);
                // WriteFile takes a path relative to the sandbox, so the root and the slash after
                // it are cut off the front.
                m_sandbox.WriteFile(File().substr(m_sandbox.Root().size() + 1), "precious");
                fs::permissions(File(), fs::perms(0644));
            },
            File() },
        { "the user folder a link", [&] { fs::create_directory_symlink(victimFolder, UserFolder()); },
            victimFolder },
        { "the user folder open to all", [&] { MakeUserFolder(fs::perms::all); }, UserFolder() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's folder or link before the next one is planted.
        fs::remove_all(UserFolder());
        c.plant();
        const fs::perms mode = fs::status(c.path).permissions();
        const std::optional<std::string> content = ReadWholeFile(c.path);
        RobustMutex mutex;
        EXPECT_FALSE(mutex.Open(m_name));
        EXPECT_EQ(fs::status(c.path).permissions(), mode);
        EXPECT_EQ(ReadWholeFile(c.path), content);
        // Nothing may have been created through a linked user folder.
        EXPECT_TRUE(fs::is_empty(victimFolder));
    }
    // Changing a file's owner needs root, so this case runs only then. A private regular file
    // owned by another user id must still be refused and left as it was.
    if (::geteuid() == 0) {
        fs::remove_all(UserFolder());
        MakeUserFolder(fs::perms::owner_all);
        m_sandbox.WriteFile(File().substr(m_sandbox.Root().size() + 1), "precious");
        fs::permissions(File(), fs::perms(0600));
        ASSERT_EQ(::chown(File().c_str(), 65534, 65534), 0);
        RobustMutex mutex;
        EXPECT_FALSE(mutex.Open(m_name)) << "another user's file";
        EXPECT_EQ(ReadWholeFile(File()), "precious");
    }
}
