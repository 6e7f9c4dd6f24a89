// Every ypdata.db operation of an upload and a download fails once in turn: the transfer still ends
// byte-identical, no row is left behind, and no row ever claims more than is stored.
#include "EngineFixture.h"
#include "clouddisk/CipherSize.h"
#include "clouddisk/DownloadList.h"
#include "clouddisk/UploadList.h"
#include "crypto/SqlFaults.h"
#include "platform/Paths.h"

using namespace clouddisk;

namespace {

class TransferDbFaultTest : public EngineFixture {
protected:
    void TearDown() override { crypto::SqlFaults::Disarm(); }

    std::int64_t StoredCipherLength(const std::string& name)
    {
        std::lock_guard guard(service.lock);
        std::int64_t length = 0;
        for (const std::string& piece : service.stored[name])
            length += FakeTransferService::CipherLength(piece.size());
        return length;
    }
    std::vector<UploadRow> UploadRows()
    {
        crypto::SqlFaults::Unobserved unobserved;
        return db.ReadUploadRows();
    }
    std::vector<DownloadRow> DownloadRows()
    {
        crypto::SqlFaults::Unobserved unobserved;
        return db.ReadDownloadRows();
    }

    void ExpectUploadRowsWithinDisk(const std::string& name)
    {
        for (const UploadRow& row : UploadRows())
            EXPECT_LE(row.upSize, StoredCipherLength(name)) << "row " << row.id;
    }
    void ExpectDownloadRowsWithinFile(const std::string& content)
    {
        for (const DownloadRow& row : DownloadRows()) {
            const std::string local = ReadFile(platform::JoinPath(row.pathName, row.fileName));
            // A row at the full size claims the whole file; below it, whole slices.
            const auto claimed = row.downSize >= row.fileSize
                ? content.size()
                : static_cast<std::size_t>(LocalOffset(row.downSize));
            ASSERT_LE(claimed, local.size()) << "row " << row.id;
            EXPECT_EQ(local.substr(0, claimed), content.substr(0, claimed)) << "row " << row.id;
        }
    }

    // Starts a list over the rows, resumes what is paused and waits until it is empty.
    template <class List> void FinishFromRows()
    {
        List list(Context());
        list.Start();
        for (const auto& view : list.Snapshot())
            if (view.state == TASK_PAUSED)
                list.TogglePause(view.rowId);
        ASSERT_TRUE(WaitFor([&] { return list.Size() == 0; }));
    }

    // An upload that stops after three pieces, is paused, restarted, resumed and finished, with the n-th
    // database operation failing (0: none). The number of operations counted.
    int Upload(int n, const std::string& path)
    {
        const std::string content = ReadFile(path);
        {
            std::lock_guard guard(service.lock);
            service.stored.clear();
            service.names.clear();
        }
        SetBudget(3);
        crypto::SqlFaults::Arm(sandbox.Path("ypdata.db"), n);
        {
            UploadList uploads(Context());
            uploads.Start();
            const std::int64_t row = uploads.AddUploadTask(path, "up.bin");
            if (row < 1) {
                // Reported as failed: nothing listed, nothing recorded, nothing sent.
                EXPECT_EQ(uploads.Size(), 0u);
                EXPECT_TRUE(UploadRows().empty());
                return crypto::SqlFaults::Count();
            }
            EXPECT_TRUE(WaitFor([&] { return Calls() > 4; }));
            uploads.TogglePause(row);
            EXPECT_TRUE(WaitFor([&] { return !uploads.Snapshot().at(0).taken; }));
            ExpectUploadRowsWithinDisk("up.bin");
        }
        SetBudget(-1);
        for (int round = 0; round < 2; ++round) {
            FinishFromRows<UploadList>();
            ExpectUploadRowsWithinDisk("up.bin");
        }
        const int count = crypto::SqlFaults::Count();
        crypto::SqlFaults::Disarm();
        EXPECT_EQ(service.Stored("up.bin"), content);
        EXPECT_TRUE(UploadRows().empty());
        return count;
    }

    // A download that stops after three slices, is paused, restarted and finished, with the n-th database
    // operation failing (0: none). The number of operations counted.
    int Download(int n, const std::string& content, const std::string& folder)
    {
        std::remove(platform::JoinPath(folder, "down.bin").c_str());
        SetBudget(3);
        crypto::SqlFaults::Arm(sandbox.Path("ypdata.db"), n);
        {
            DownloadList downloads(Context());
            downloads.Start();
            if (downloads.AddDownloadTask("5", folder) != 0) {
                EXPECT_EQ(downloads.Size(), 0u);
                EXPECT_TRUE(DownloadRows().empty());
                return crypto::SqlFaults::Count();
            }
            EXPECT_TRUE(WaitFor([&] { return Calls() > 4; }));
            downloads.TogglePause(downloads.Snapshot().at(0).rowId);
            EXPECT_TRUE(WaitFor([&] { return !downloads.Snapshot().at(0).taken; }));
            ExpectDownloadRowsWithinFile(content);
        }
        ExpectDownloadRowsWithinFile(content);
        SetBudget(-1);
        for (int round = 0; round < 2; ++round) {
            FinishFromRows<DownloadList>();
            ExpectDownloadRowsWithinFile(content);
        }
        const int count = crypto::SqlFaults::Count();
        crypto::SqlFaults::Disarm();
        EXPECT_EQ(ReadFile(platform::JoinPath(folder, "down.bin")), content);
        EXPECT_TRUE(DownloadRows().empty());
        return count;
    }
};

TEST_F(TransferDbFaultTest, EachUploadOperationFailingOnceStillEndsByteIdentical)
{
    const std::string path = MakeFile("up.bin", 10239 * 6 + 99, 11);
    const int operations = Upload(0, path);
    ASSERT_GE(operations, 6); // insert, pause, let go, read, resume, removal, read
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("failed operation " + std::to_string(n));
        Upload(n, path);
    }
}

TEST_F(TransferDbFaultTest, EachDownloadOperationFailingOnceStillEndsByteIdentical)
{
    const std::string content = testfiles::Pattern(10239 * 6 + 5, 12);
    {
        std::lock_guard guard(service.lock);
        service.files["5"] = content;
    }
    CYPFile file;
    file.fileId = "5";
    file.fileName = "down.bin";
    file.size = CipherSize(static_cast<std::int64_t>(content.size()));
    files.Add(file);
    const std::string folder = sandbox.MakeDir("dl");
    const int operations = Download(0, content, folder);
    ASSERT_GE(operations, 9); // insert, 7 slices, read, removal
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("failed operation " + std::to_string(n));
        Download(n, content, folder);
    }
}

} // namespace
