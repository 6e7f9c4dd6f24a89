// The transfer engine against the caservice stand-in: offsets, names, faults and restarts.
#include "LiveFixture.h"
#include "TestFiles.h"

#include "clouddisk/DownloadList.h"
#include "clouddisk/FileMd5.h"
#include "clouddisk/TransferDb.h"
#include "clouddisk/UploadList.h"
#include "clouddisk/UploadQueue.h"
#include "clouddisk/UploadQueueThread.h"
#include "platform/Paths.h"
#include "platform/Process.h"

using namespace clouddisk;

namespace {

class TransferLiveTest : public LiveFixture {
protected:
    // Sets the login state directly instead of logging in through the service; the database lives
    // in the sandbox so rows left by one test never reach another.
    void SetUp() override
    {
        LiveFixture::SetUp();
        ASSERT_EQ(db.OpenTransferDb(sandbox.Path("ypdata.db")), 0);
        login.SetCurrentMobile(kDemoMobile);
        login.loggedIn = true;
        downloadDir = sandbox.MakeDir("downloads");
    }

    // Each transfer list gets the same cloud, db, login and file list; the callback counts
    // reloads, and in these tests each finished upload raises the count by one.
    TransferContext Context()
    {
        return { cloud, db, login, files, [this] { ++reloads; } };
    }

    // The content is a repeatable pattern chosen by size and seed, so files made with different
    // seeds differ and their MD5s can be compared.
    std::string MakeFile(const std::string& name, std::size_t size, int seed)
    {
        sandbox.WriteFile(name, testfiles::Pattern(size, seed));
        return sandbox.Path(name);
    }

    template <class Condition> static bool WaitFor(Condition condition)
    {
        return testfiles::WaitFor(condition);
    }

    // Uploads the files with a running upload list and waits until every task is done.
    void UploadAll(const std::vector<std::pair<std::string, std::string>>& pathsAndNames)
    {
        // The list lives only in this function; it is destroyed once every task is done, and its
        // rows must be gone by then.
        UploadList uploads(Context());
        uploads.Start();
        for (const auto& [path, name] : pathsAndNames)
            ASSERT_GE(uploads.AddUploadTask(path, name), 1);
        ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    }

    // Downloads a listed file into the download folder and returns the local path.
    std::string DownloadByName(const std::string& name)
    {
        // Refreshes the file list so FindByName sees files uploaded a moment ago.
        List();
        const std::optional<CYPFile> file = files.FindByName(name);
        EXPECT_TRUE(file.has_value()) << name;
        if (!file)
            return {};
        DownloadList downloads(Context());
        downloads.Start();
        EXPECT_EQ(downloads.AddDownloadTask(file->fileId, downloadDir), 0);
        EXPECT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
        // The download is expected under its listed name in the download folder.
        return downloadDir + "/" + name;
    }

    TransferDb db;
    CloudLogin login;
    std::string downloadDir;
    std::atomic<int> reloads { 0 };
};

TEST_F(TransferLiveTest, ServiceOffsetsOfSmallFilesAndTheWayBack)
{
    const std::string a = MakeFile("a.bin", 10239, 1);
    const std::string b = MakeFile("b.bin", 10240, 2);
    // 10239 plain bytes fit in one 10240-byte enciphered piece; one more byte raises the listed
    // size to 10248, so these two files sit on either side of a piece boundary.
    UploadAll({ { a, "a.bin" }, { b, "b.bin" } });
    // One reload for each finished upload.
    EXPECT_EQ(reloads, 2);
    List();
    ASSERT_TRUE(files.FindByName("a.bin").has_value());
    EXPECT_EQ(files.FindByName("a.bin")->size, 10240);
    EXPECT_EQ(files.FindByName("b.bin")->size, 10248);
    EXPECT_EQ(FileMd5(DownloadByName("a.bin")), FileMd5(a));
    EXPECT_EQ(FileMd5(DownloadByName("b.bin")), FileMd5(b));
    // Finished transfers delete their rows.
    EXPECT_TRUE(db.ReadUploadRows().empty());
    EXPECT_TRUE(db.ReadDownloadRows().empty());
}

// Three files all named report.pdf, each in its own folder, are queued one at a time; the first
// keeps its name and the later copies must get "(2)" and "(3)".
TEST_F(TransferLiveTest, QueuedFilesGetFreeNames)
{
    UploadQueue queue;
    UploadList uploads(Context());
    uploads.Start();
    // Moves paths from the queue into the upload list on its own thread.
    UploadQueueThread consumer(queue, uploads, cloud, login);
    consumer.Start();
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        const std::string folder = sandbox.MakeDir("src" + std::to_string(i));
        // Sizes and seeds differ, so each copy's MD5 tells which source it came from.
        paths.push_back(MakeFile("src" + std::to_string(i) + "/report.pdf", 3000 + i, i));
        queue.QueueUpload(paths.back());
        // The next copy is checked against the disk once this one is stored.
        ASSERT_TRUE(WaitFor([&] { return reloads == i + 1; }));
    }
    const FileListBlock block = List();
    EXPECT_EQ(block.count, 3);
    EXPECT_EQ(FileMd5(DownloadByName("report (3).pdf")), FileMd5(paths[2]));
    EXPECT_EQ(FileMd5(DownloadByName("report (2).pdf")), FileMd5(paths[1]));
}

TEST_F(TransferLiveTest, InjectedFaultsOnlyDelay)
{
    // Five full pieces plus a 77-byte tail.
    const std::string path = MakeFile("faults.bin", 10239 * 5 + 77, 3);
    // The upload path fails twice with status 500 and the name check drops once; the upload must
    // still finish, only later.
    server.SetFault(config.yFileUpload, { { "status", "500" }, { "times", "2" } });
    server.SetFault(config.yFileNameChk, { { "drop", "1" }, { "times", "1" } });
    UploadAll({ { path, "faults.bin" } });
    server.ClearFaults();
    server.SetFault(config.yFileUpload, { { "drop", "1" }, { "times", "2" } });
    const std::string second = MakeFile("faults2.bin", 10239 * 3, 4);
    UploadAll({ { second, "faults2.bin" } });
    server.ClearFaults();

    server.SetFault(config.yFileDown, { { "status", "500" }, { "times", "2" } });
    // Makes the service answer two download requests with a wrong begin length; the download must
    // still end byte-identical.
    EXPECT_EQ(server.AdminPost("/admin/cloud/faults", { { "wrongbegin", "2" } }), 200);
    EXPECT_EQ(FileMd5(DownloadByName("faults.bin")), FileMd5(path));
    server.SetFault(config.yFileDown, { { "drop", "1" }, { "times", "2" } });
    EXPECT_EQ(FileMd5(DownloadByName("faults2.bin")), FileMd5(second));
}

TEST_F(TransferLiveTest, RestartsMidTransferFinishByteIdentical)
{
    // 40 full pieces plus a 1234-byte tail; the tail lists as 1240, as checked below.
    const std::string path = MakeFile("restart.bin", 10239 * 40 + 1234, 5);
    std::int64_t row = 0;
    {
        UploadList uploads(Context());
        uploads.Start();
        row = uploads.AddUploadTask(path, "restart.bin");
        // Leaving this scope destroys the list mid-transfer, once at least 8 pieces are on the
        // service.
        ASSERT_TRUE(WaitFor([&] { return uploads.Snapshot().at(0).serviceOffset >= 10240 * 8; }));
    }
    std::vector<UploadRow> rows = db.ReadUploadRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows[0].upSize, 10240 * 8);
    // As after a crash: the row lags behind the service, whose length sets it right.
    db.UpdateUploadRow(row, 10240 * 2, 1);
    {
        UploadList uploads(Context());
        uploads.Start();
        ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    }

    List();
    const std::optional<CYPFile> file = files.FindByName("restart.bin");
    ASSERT_TRUE(file.has_value());
    // 40 pieces of 10240 plus the tail's 1240 enciphered bytes.
    EXPECT_EQ(file->size, 10240 * 40 + 1240);
    {
        DownloadList downloads(Context());
        downloads.Start();
        ASSERT_EQ(downloads.AddDownloadTask(file->fileId, downloadDir), 0);
        ASSERT_TRUE(WaitFor([&] {
            std::vector<DownloadTaskView> v = downloads.Snapshot();
            // An empty snapshot also ends the wait, in case the download finished before the
            // threshold.
            return v.empty() || v[0].serviceOffset >= 10240 * 10;
        }));
    }
    std::vector<DownloadRow> downRows = db.ReadDownloadRows();
    ASSERT_EQ(downRows.size(), 1u);
    // The interrupted download left its progress in the row, and the next list resumes from it.
    EXPECT_GE(downRows[0].downSize, 10240 * 10);
    {
        DownloadList downloads(Context());
        downloads.Start();
        ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    }
    EXPECT_EQ(FileMd5(downloadDir + "/restart.bin"), FileMd5(path));
}

// The engine runs in a process of its own that is killed part-way, as a crash would end it.
TEST_F(TransferLiveTest, KilledProcessesResumeToByteIdenticalFiles)
{
    // The helper program is looked up in the test program's own folder.
    const std::string tool = platform::JoinPath(platform::ProgramDir(), "clouddisk_transfer_tool");
    const std::string dbPath = sandbox.Path("ypdata.db");
    const std::string path = MakeFile("killed.bin", 10239 * 200 + 4321, 9);
    // Clears the request log so the count below covers only this upload.
    server.AdminPost("/admin/requests/clear", {});
    {
        platform::ChildProcess child;
        ASSERT_TRUE(child.Start(tool, { config.serverPort, dbPath, "upload", path, "killed.bin" }));
        ASSERT_TRUE(WaitFor([&] {
            return server.AdminGetJson("/admin/requests", { { "path", config.yFileUpload } }).size() >= 8;
        }));
        ASSERT_TRUE(child.Terminate());
        // 128 + 9: the child ended by signal 9, with nothing run at exit.
        EXPECT_EQ(child.Wait(), 128 + 9);
    }
    // The killed process never wrote its offset: the service's length sets it right.
    std::vector<UploadRow> rows = db.ReadUploadRows();
    ASSERT_EQ(rows.size(), 1u);
    // The row still holds its inserted upSize of 0; the resumed upload must rely on the service's
    // length.
    EXPECT_EQ(rows[0].upSize, 0);
    {
        UploadList uploads(Context());
        uploads.Start();
        ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    }

    List();
    const std::optional<CYPFile> file = files.FindByName("killed.bin");
    ASSERT_TRUE(file.has_value());
    {
        platform::ChildProcess child;
        // Same kill, this time once the row records at least 10 pieces downloaded.
        ASSERT_TRUE(child.Start(tool, { config.serverPort, dbPath, "download", file->fileId, downloadDir }));
        ASSERT_TRUE(WaitFor([&] {
            std::vector<DownloadRow> down = db.ReadDownloadRows();
            return !down.empty() && down[0].downSize >= 10240 * 10;
        }));
        ASSERT_TRUE(child.Terminate());
        child.Wait();
    }
    // The killed download's row survives for the next list to resume.
    ASSERT_EQ(db.ReadDownloadRows().size(), 1u);
    {
        DownloadList downloads(Context());
        downloads.Start();
        ASSERT_TRUE(WaitFor([&] { return downloads.Size() == 0; }));
    }
    EXPECT_EQ(FileMd5(downloadDir + "/killed.bin"), FileMd5(path));
}

} // namespace
