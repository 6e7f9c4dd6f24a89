// The upload queue, disk name resolution and the queue thread.
#include "EngineFixture.h"
#include "clouddisk/DiskName.h"
#include "clouddisk/SafeFileName.h"
#include "clouddisk/UploadList.h"
#include "clouddisk/UploadQueue.h"
#include "clouddisk/UploadQueueThread.h"

#include <set>

using namespace clouddisk;

namespace {

// The queue holds at most 63 paths. The 64th QueueUpload returns false and that path is never
// handed out. Take returns an empty optional once the queue is drained.
TEST(UploadQueueTest, HoldsSixtyThreePathsInOrder)
{
    UploadQueue queue;
    for (int i = 0; i < 63; ++i)
        EXPECT_TRUE(queue.QueueUpload("/p/" + std::to_string(i)));
    EXPECT_FALSE(queue.QueueUpload("/p/dropped"));
    for (int i = 0; i < 63; ++i)
        EXPECT_EQ(queue.Take(), "/p/" + std::to_string(i));
    EXPECT_FALSE(queue.Take().has_value());
    // The indices wrap around the ring.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(queue.QueueUpload("/r/" + std::to_string(i)));
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(queue.Take(), "/r/" + std::to_string(i));
    }
}

TEST(DiskNameTest, TakenNamesGetANumber)
{
    struct Case {
        const char* path;
        std::set<std::string> onDisk;
        const char* expected;
    };
    // The number goes before the last extension, starts at 2 and skips every name the callback
    // reports as taken. For example, "report.pdf" and "report (2).pdf" being taken gives "report
    // (3).pdf". A name without an extension gets the number at its end, and a path without a
    // directory works too.
    const Case cases[] = {
        { "/home/u/report.pdf", {}, "report.pdf" },
        { "/home/u/report.pdf", { "report.pdf", "report (2).pdf" }, "report (3).pdf" },
        { "/home/u/README", { "README" }, "README (2)" },
        { "/home/u/a.tar.gz", { "a.tar.gz" }, "a.tar (2).gz" },
        { "report.pdf", { "report.pdf" }, "report (2).pdf" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResolveDiskName(c.path, [&](const std::string& name) { return c.onDisk.count(name) > 0; }),
            c.expected);
    }
    // Every name is reported taken and 5 is passed as the third argument, so no name is found and
    // the result is empty.
    EXPECT_FALSE(ResolveDiskName(
        "/x/a.txt", [](const std::string&) { return true; }, 5)
                     .has_value());
}

TEST(SafeFileNameTest, OneName)
{
    // Slashes, backslashes and the newline each become '_'. "..", and the empty name become "_",
    // while non-ASCII characters pass through unchanged. In "../x" only the slash changes.
    const std::pair<const char*, const char*> cases[] = {
        { "report.pdf", "report.pdf" },
        { "../x", ".._x" },
        { "a\\b/c", "a_b_c" },
        { "..", "_" },
        { "", "_" },
        { "报告.pdf", "报告.pdf" },
        { "a\nb", "a_b" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SafeFileName(in), out) << in;
}

class QueueThreadTest : public EngineFixture { };

TEST_F(QueueThreadTest, QueuedPathsBecomeTasksUnderFreeNames)
{
    login.loggedIn = false;
    {
        // The consumer thread reads service state, so the names are set under service.lock.
        std::lock_guard guard(service.lock);
        service.names = { "report.pdf", "report (2).pdf" };
    }
    const std::string path = MakeFile("report.pdf", 1000);
    UploadQueue queue;
    UploadList uploads(Context());
    uploads.Start();
    UploadQueueThread consumer(queue, uploads, service, login);
    consumer.Start();
    // The same path is queued twice. The test waits for at least six name checks by the service so
    // both entries are handled. Only one task results, under the first name the service does not
    // list.
    queue.QueueUpload(path);
    queue.QueueUpload(path);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard guard(service.lock);
        return service.checked.size() >= 6;
    }));
    // The consumer is stopped before the snapshot so no task can be added while the views are
    // read.
    consumer.Stop();
    const std::vector<UploadTaskView> views = uploads.Snapshot();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].diskName, "report (3).pdf");
    EXPECT_EQ(views[0].localPath, path);
    EXPECT_EQ(db.ReadUploadRows().size(), 1u);
}

// Names of tasks already in the list count as taken even though the service reports none. The
// second file, at a different path, therefore gets "report (2).pdf".
TEST_F(QueueThreadTest, NamesOfListedUploadsAreTakenToo)
{
    login.loggedIn = false;
    const std::string first = MakeFile("report.pdf", 1000);
    sandbox.MakeDir("other");
    const std::string second = MakeFile("other/report.pdf", 2000);
    UploadQueue queue;
    UploadList uploads(Context());
    uploads.Start();
    UploadQueueThread consumer(queue, uploads, service, login);
    consumer.Start();
    queue.QueueUpload(first);
    queue.QueueUpload(second);
    ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 2; }));
    consumer.Stop();
    const std::vector<UploadTaskView> views = uploads.Snapshot();
    EXPECT_EQ(views[0].diskName, "report.pdf");
    EXPECT_EQ(views[1].diskName, "report (2).pdf");
    EXPECT_EQ(views[1].localPath, second);
}

} // namespace
