// Download tasks and workers against the fake service.
#include "EngineFixture.h"
#include "clouddisk/CipherSize.h"
#include "clouddisk/DownloadList.h"
#include "platform/Paths.h"

#include <algorithm>
#include <limits>

using namespace clouddisk;
using namespace std::chrono_literals;

namespace {

class DownloadEngineTest : public EngineFixture {
protected:
    // Puts a file on the fake disk and into the file list; returns its content.
    std::string Publish(const std::string& id, const std::string& name, std::size_t size, int seed = 3)
    {
        const std::string content = ReadFile(MakeFile("source-" + id, size, seed));
        {
            std::lock_guard guard(service.lock);
            service.files[id] = content;
        }
        CYPFile file;
        file.fileId = id;
        file.fileName = name;
        file.size = CipherSize(static_cast<std::int64_t>(size));
        files.Add(file);
        return content;
    }
    // The requests in ascending order of their begin offsets: slices ahead are asked for at once.
    std::vector<DownloadCall> Downloads(std::size_t from = 0)
    {
        std::lock_guard guard(service.lock);
        std::vector<DownloadCall> calls(
            service.downloads.begin() + static_cast<std::ptrdiff_t>(from), service.downloads.end());
        std::stable_sort(calls.begin(), calls.end(),
            [](const DownloadCall& a, const DownloadCall& b) { return a.begin < b.begin; });
        return calls;
    }
    void FailFrom(std::int64_t offset)
    {
        std::lock_guard guard(service.lock);
        service.failFrom = offset;
        service.calls = 0;
    }
    std::size_t Requests()
    {
        std::lock_guard guard(service.lock);
        return service.downloads.size();
    }
};

TEST_F(DownloadEngineTest, AddedDownloadsArriveWhole)
{
    const std::string content = Publish("42", "report.pdf", 10239 * 3 + 10);
    const std::string folder = sandbox.MakeDir("dl");
    DownloadList downloads(Context());
    downloads.Start();
    EXPECT_EQ(downloads.AddDownloadTask("43", folder), -1);
    ASSERT_EQ(downloads.AddDownloadTask("42", folder), 0);
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0 && db.ReadDownloadRows().empty(); }));
    EXPECT_EQ(ReadFile(folder + "/report.pdf"), content);
    EXPECT_EQ(FileMd5(folder + "/report.pdf"), FileMd5(sandbox.Path("source-42")));
    EXPECT_TRUE(db.ReadDownloadRows().empty());
    const std::vector<DownloadCall> calls = Downloads();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].begin, 30720);
    EXPECT_EQ(calls[3].end, CipherSize(10239 * 3 + 10) - 1);
    EXPECT_EQ(calls[0].fileId, "42");
}

TEST_F(DownloadEngineTest, RestartContinuesAtTheStoredOffset)
{
    const std::string content = Publish("7", "r.bin", 10239 * 4 + 5);
    const std::string folder = sandbox.MakeDir("dl");
    sandbox.WriteFile("dl/r.bin", content.substr(0, 20478));
    db.InsertDownloadRow(
        "7", folder, "r.bin", CipherSize(static_cast<std::int64_t>(content.size())), 20480, 1);
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    const std::vector<DownloadCall> calls = Downloads();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].begin, 20480);
    EXPECT_EQ(calls[0].end, 30719);
    EXPECT_EQ(ReadFile(folder + "/r.bin"), content);
}

TEST_F(DownloadEngineTest, ALocalFileShorterThanTheOffsetStartsOver)
{
    const std::string content = Publish("8", "s.bin", 10239 * 3);
    const std::string folder = sandbox.MakeDir("dl");
    sandbox.WriteFile("dl/s.bin", content.substr(0, 100));
    db.InsertDownloadRow(
        "8", folder, "s.bin", CipherSize(static_cast<std::int64_t>(content.size())), 20480, 1);
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    EXPECT_EQ(Downloads()[0].begin, 0);
    EXPECT_EQ(ReadFile(folder + "/s.bin"), content);
}

TEST_F(DownloadEngineTest, ServiceNamesBecomeOneFileName)
{
    const std::string content = Publish("9", "../../escape/x.txt", 50);
    const std::string folder = sandbox.MakeDir("dl");
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_EQ(downloads.AddDownloadTask("9", folder), 0);
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    EXPECT_EQ(ReadFile(folder + "/.._.._escape_x.txt"), content);
    EXPECT_FALSE(platform::FileExists(sandbox.Path("escape/x.txt")));
}

TEST_F(DownloadEngineTest, FaultsOnlyDelayAndAnUnopenableFileIsDropped)
{
    const std::string content = Publish("10", "f.bin", 10239 * 3 + 1);
    {
        std::lock_guard guard(service.lock);
        service.failEvery = 2;
    }
    const std::string folder = sandbox.MakeDir("dl");
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_EQ(downloads.AddDownloadTask("10", folder), 0);
    ASSERT_EQ(downloads.AddDownloadTask("10", sandbox.Path("no/such/folder")), 0);
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0 && db.ReadDownloadRows().empty(); }));
    EXPECT_EQ(ReadFile(folder + "/f.bin"), content);
    EXPECT_TRUE(db.ReadDownloadRows().empty());
}

// Slices are asked for ahead of the one being written; pausing or stopping drops them, and the row never
// claims more than the local file holds.
TEST_F(DownloadEngineTest, PauseAndStopWithSlicesAheadKeepTheRowWithinTheFile)
{
    for (const bool pause : { true, false }) {
        SCOPED_TRACE(pause ? "pause" : "stop");
        const std::string id = pause ? "30" : "31";
        const std::string content = Publish(id, id + ".bin", 10239 * 7 + 3, 6);
        const std::string folder = sandbox.MakeDir("dl" + id);
        const std::string local = folder + "/" + id + ".bin";
        FailFrom(30720);
        {
            DownloadList downloads(Context());
            downloads.Start();
            ASSERT_EQ(downloads.AddDownloadTask(id, folder), 0);
            // The fourth slice is asked for again while those behind it are on their way.
            ASSERT_TRUE(
                WaitFor([&] { return downloads.Snapshot()[0].serviceOffset == 30720 && Calls() > 8; }));
            if (pause) {
                downloads.TogglePause(downloads.Snapshot()[0].rowId);
                ASSERT_TRUE(WaitFor([&] { return !downloads.Snapshot()[0].taken; }));
            }
        }
        std::vector<DownloadRow> rows = db.ReadDownloadRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].downSize, 30720);
        EXPECT_EQ(static_cast<std::int64_t>(ReadFile(local).size()), LocalOffset(rows[0].downSize));
        EXPECT_EQ(ReadFile(local), content.substr(0, ReadFile(local).size()));
        FailFrom(std::numeric_limits<std::int64_t>::max());
        // The row stays active either way (a download's state is not written): the next start resumes it.
        DownloadList resumed(Context());
        resumed.Start();
        ASSERT_TRUE(WaitFor([&] { return resumed.Size() == 0; }));
        EXPECT_EQ(ReadFile(local), content);
        EXPECT_TRUE(db.ReadDownloadRows().empty());
    }
}

// Slices asked for under one login are neither written nor asked for after another user logs in: the file
// holds the new user's content and every later request carries the new mobile.
TEST_F(DownloadEngineTest, SlicesAheadOfALogoutAreAskedForAgainUnderTheNextLogin)
{
    const std::size_t size = 10239 * 10 + 5;
    const std::string mine = Publish("60", "shared.bin", size, 7);
    const std::string theirs = ReadFile(MakeFile("theirs", size, 8));
    {
        std::lock_guard guard(service.lock);
        service.accountFiles[{ "13900139000", "60" }] = theirs;
    }
    ASSERT_NE(mine, theirs);
    const std::string folder = sandbox.MakeDir("dl");
    CloseGate();
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_EQ(downloads.AddDownloadTask("60", folder), 0);
    // Every pool thread waits at the service; the other slices ahead are still queued.
    ASSERT_TRUE(WaitFor([&] { return Requests() == 5; }));
    LogInAs("13900139000");
    service.OpenGate();
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    EXPECT_TRUE(ReadFile(folder + "/shared.bin") == theirs); // no slice of the earlier account
    std::lock_guard guard(service.lock);
    ASSERT_GT(service.downloads.size(), 5u);
    for (std::size_t i = 5; i < service.downloads.size(); ++i)
        EXPECT_EQ(service.downloads[i].mobile, "13900139000") << service.downloads[i].begin;
}

TEST_F(DownloadEngineTest, PauseResumeAndDelete)
{
    Publish("11", "p.bin", 10239 * 6);
    Publish("12", "q.bin", 10239 * 6, 4);
    {
        std::lock_guard guard(service.lock);
        service.budget = 0; // every request fails: the workers keep their tasks
    }
    const std::string folder = sandbox.MakeDir("dl");
    DownloadList downloads(Context());
    downloads.Start();
    downloads.AddDownloadTask("11", folder);
    downloads.AddDownloadTask("12", folder);
    ASSERT_TRUE(WaitFor([&] {
        std::vector<DownloadTaskView> v = downloads.Snapshot();
        return v.size() == 2 && v[0].taken && v[1].taken;
    }));
    const std::vector<DownloadTaskView> views = downloads.Snapshot();
    downloads.TogglePause(views[0].rowId);
    ASSERT_TRUE(WaitFor([&] { return !downloads.Snapshot()[0].taken; }));
    EXPECT_EQ(downloads.Snapshot()[0].state, 0);
    downloads.Delete(views[1].rowId);
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 1; }));
    EXPECT_EQ(db.ReadDownloadRows().size(), 1u);
    downloads.Delete(views[0].rowId);
    EXPECT_EQ(downloads.Size(), 0u);
    EXPECT_TRUE(db.ReadDownloadRows().empty());
}

TEST(CipherSizeTest, PiecesAndPadding)
{
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        { 0, 0 },
        { 1, 8 },
        { 7, 8 },
        { 8, 16 },
        { 100, 104 },
        { 10239, 10240 },
        { 10240, 10248 },
        { 10239 * 3 + 10, 30720 + 16 },
    };
    for (const auto& [plain, cipher] : cases)
        EXPECT_EQ(CipherSize(plain), cipher) << plain;
}

// A finished download counts only when the local file has the listed size; otherwise the task stays,
// failed and paused, until the user starts it over or deletes it.
TEST_F(DownloadEngineTest, AShortFileIsAFailureNeverDone)
{
    const std::string content = Publish("20", "short.bin", 10239 * 3 + 500);
    {
        std::lock_guard guard(service.lock);
        service.emptyReplies = 1; // the first slice "arrives" with nothing in it
    }
    const std::string folder = sandbox.MakeDir("dl");
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_EQ(downloads.AddDownloadTask("20", folder), 0);
    ASSERT_TRUE(WaitFor([&] {
        std::vector<DownloadTaskView> v = downloads.Snapshot();
        return v.size() == 1 && v[0].error == DOWNLOAD_SIZE_MISMATCH && !v[0].taken;
    }));
    DownloadTaskView failed = downloads.Snapshot().at(0);
    EXPECT_EQ(failed.state, TASK_PAUSED);
    EXPECT_EQ(failed.serviceOffset, failed.fileSize);
    EXPECT_NE(ReadFile(folder + "/short.bin"), content);
    // No worker takes it again while it waits.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(downloads.Size(), 1u);
    ASSERT_EQ(db.ReadDownloadRows().size(), 1u);

    // Resuming starts over from the first slice.
    const std::size_t before = Requests();
    downloads.TogglePause(failed.rowId);
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    EXPECT_EQ(ReadFile(folder + "/short.bin"), content);
    EXPECT_EQ(Downloads(before).at(0).begin, 0);
    EXPECT_TRUE(db.ReadDownloadRows().empty());
}

// A row stored at its full size (stopped between the last slice and the removal) is checked at start: a
// file shorter than the matching local offset starts over, a longer one fails.
TEST_F(DownloadEngineTest, AStoredFinishedRowIsCheckedAgain)
{
    const std::string content = Publish("21", "whole.bin", 10239 * 2 + 9);
    const std::int64_t size = CipherSize(static_cast<std::int64_t>(content.size()));
    const std::string folder = sandbox.MakeDir("dl");
    sandbox.WriteFile("dl/whole.bin", content);
    sandbox.WriteFile("dl/cut.bin", content.substr(0, content.size() - 10239));
    sandbox.WriteFile("dl/long.bin", content + "left over");
    for (const char* name : { "whole.bin", "cut.bin", "long.bin" })
        db.InsertDownloadRow("21", folder, name, size, size, 1);
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_TRUE(WaitFor([&] {
        std::vector<DownloadTaskView> v = downloads.Snapshot();
        return v.size() == 1 && !v[0].taken && v[0].error == DOWNLOAD_SIZE_MISMATCH;
    }));
    EXPECT_EQ(downloads.Snapshot()[0].name, "long.bin");
    EXPECT_EQ(ReadFile(folder + "/whole.bin"), content);
    EXPECT_EQ(ReadFile(folder + "/cut.bin"), content);
    EXPECT_EQ(ReadFile(folder + "/long.bin"), content + "left over");
}

TEST_F(DownloadEngineTest, AnEmptyListedFileIsDoneWithoutRequests)
{
    CYPFile file;
    file.fileId = "22";
    file.fileName = "empty.txt";
    files.Add(file);
    const std::string folder = sandbox.MakeDir("dl");
    DownloadList downloads(Context());
    downloads.Start();
    ASSERT_EQ(downloads.AddDownloadTask("22", folder), 0);
    ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    EXPECT_TRUE(platform::FileExists(folder + "/empty.txt"));
    EXPECT_EQ(ReadFile(folder + "/empty.txt"), "");
    EXPECT_TRUE(Downloads().empty());
}

} // namespace
