// Upload tasks and workers against the fake service.
#include "EngineFixture.h"
#include "clouddisk/UploadList.h"

#include <algorithm>

using namespace clouddisk;
using namespace std::chrono_literals;

namespace {

// Reads and clears the fake service's records under its lock, because the workers record requests
// from their own threads while the test reads them.
class UploadEngineTest : public EngineFixture {
protected:
    // Returns a copy, so assertions run after the lock is released while the workers may still be
    // adding calls.
    std::vector<UploadCall> Uploads()
    {
        std::lock_guard guard(service.lock);
        return service.uploads;
    }
    // Begin offsets of every piece encoded, in ascending order (the pool encodes several at once).
    std::vector<std::int64_t> Encoded()
    {
        std::lock_guard guard(service.lock);
        std::vector<std::int64_t> begins = service.prepared;
        std::sort(begins.begin(), begins.end());
        return begins;
    }
    // Run before each case that reuses the service, so that calls and encoded offsets cover only
    // the task under test.
    void ClearCalls()
    {
        std::lock_guard guard(service.lock);
        service.uploads.clear();
        service.prepared.clear();
    }
};

// Each case gives a plain file size, the expected requests as begin offset and status, the plain
// length of each piece, and the service's final length. Pieces hold 10239 plain bytes and begin at
// multiples of 10240; only the last piece has status 1. Traced: 10240 bytes make one full piece
// plus 1 byte, so the requests begin at 0 and 10240 and the service ends at 10240 + 8 = 10248.
TEST_F(UploadEngineTest, PiecesOffsetsAndLastStatus)
{
    struct Case {
        std::size_t size;
        std::vector<std::pair<std::int64_t, int>> pieces; // begin, status
        std::vector<std::size_t> lengths;
        std::int64_t serviceOffset;
    };
    // From these rows, CipherLength maps 10239 to 10240, 100 to 104 and 1 to 8; 30717 is exactly
    // three full pieces, so no short piece follows.
    const Case cases[] = {
        { 10239, { { 0, 1 } }, { 10239 }, 10240 },
        { 10240, { { 0, 0 }, { 10240, 1 } }, { 10239, 1 }, 10248 },
        { 100, { { 0, 1 } }, { 100 }, 104 },
        { 30717, { { 0, 0 }, { 10240, 0 }, { 20480, 1 } }, { 10239, 10239, 10239 }, 30720 },
    };
    // One list serves all cases, so the reload counter keeps growing and each case expects one
    // more than the last.
    UploadList uploads(Context());
    uploads.Start();
    int expectedReloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string name = "f" + std::to_string(c.size) + ".bin";
        const std::string path = MakeFile(name, c.size);
        ClearCalls();
        const std::int64_t row = uploads.AddUploadTask(path, name);
        ASSERT_GE(row, 1);
        // The list lets go of the task before its row goes and the file list reloads.
        ++expectedReloads;
        ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0 && reloads == expectedReloads; }));
        const std::vector<UploadCall> calls = Uploads();
        ASSERT_EQ(calls.size(), c.pieces.size());
        std::int64_t reached = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].begin, c.pieces[i].first);
            EXPECT_EQ(calls[i].status, c.pieces[i].second);
            EXPECT_EQ(calls[i].plainLength, c.lengths[i]);
            // Only the last call's end is kept, which gives the service's total length to compare
            // with serviceOffset.
            reached = calls[i].begin + FakeTransferService::CipherLength(calls[i].plainLength);
        }
        EXPECT_EQ(reached, c.serviceOffset);
        // Nothing is read or encoded past the last piece.
        EXPECT_EQ(Encoded().size(), calls.size());
        EXPECT_EQ(service.Stored(name), ReadFile(path));
        EXPECT_TRUE(db.ReadUploadRows().empty());
        EXPECT_EQ(reloads, expectedReloads);
    }
}

// Missing and empty files are refused with -1. A second add of the same path returns the existing
// row even under another disk name and fires no change. The row records the file's MD5, its size
// and status 1, and being logged out holds the task back until login.
TEST_F(UploadEngineTest, AddingChecksTheFileAndListsAPathOnce)
{
    login.loggedIn = false;
    UploadList uploads(Context());
    std::atomic<int> changes { 0 };
    uploads.SetChangeCallback([&] { ++changes; });
    uploads.Start();
    const std::string path = MakeFile("a.txt", 5000);
    const std::string empty = MakeFile("empty.txt", 0);
    EXPECT_EQ(uploads.AddUploadTask(sandbox.Path("missing.txt"), "missing.txt"), -1);
    EXPECT_EQ(uploads.AddUploadTask(empty, "empty.txt"), -1);
    const std::int64_t row = uploads.AddUploadTask(path, "a.txt");
    ASSERT_GE(row, 1);
    EXPECT_EQ(uploads.AddUploadTask(path, "a (2).txt"), row);
    EXPECT_EQ(uploads.Size(), 1u);
    EXPECT_EQ(changes, 1);
    const std::vector<UploadRow> rows = db.ReadUploadRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].md5, FileMd5(path));
    EXPECT_EQ(rows[0].fileSize, 5000);
    EXPECT_EQ(rows[0].upStatus, 1);
    // Logged out: the workers send nothing.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Uploads().empty());
    login.loggedIn = true;
    ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    EXPECT_GE(changes, 2); // told of the removal too
    EXPECT_EQ(service.Stored("a.txt"), ReadFile(path));
}

// The offset checked here is two acknowledged pieces, 2 × 10240 = 20480. TogglePause has written
// that offset and status 0 to the row by the time it returns, since the row is read right after;
// the worker lets go of the task later.
TEST_F(UploadEngineTest, PauseWritesOffsetAndStateAndResumeFinishes)
{
    const std::string path = MakeFile("big.bin", 10239 * 5 + 7);
    SetBudget(2);
    UploadList uploads(Context());
    uploads.Start();
    const std::int64_t row = uploads.AddUploadTask(path, "big.bin");
    ASSERT_TRUE(WaitFor([&] { return Calls() > 4; }));
    ASSERT_EQ(uploads.Snapshot()[0].serviceOffset, 20480);
    uploads.TogglePause(row);
    std::vector<UploadRow> rows = db.ReadUploadRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].upSize, 20480);
    EXPECT_EQ(rows[0].upStatus, 0);
    // The state is read, and the budget lifted, only once the worker has released the task, so any
    // request sent after the pause would show in Calls.
    ASSERT_TRUE(WaitFor([&] { return !uploads.Snapshot()[0].taken; }));
    EXPECT_EQ(uploads.Snapshot()[0].state, 0);
    SetBudget(-1);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(Calls(), 0); // paused: nothing sent
    // The second toggle resumes from 20480, and the stored bytes must match the whole file.
    uploads.TogglePause(row);
    ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    EXPECT_EQ(service.Stored("big.bin"), ReadFile(path));
}

// A task owned by a worker is removed through that worker, so the list and the row go some time
// after Delete returns. A task that no worker holds goes from both before Delete returns.
TEST_F(UploadEngineTest, DeleteRemovesAtOnceOrThroughTheOwningWorker)
{
    const std::string owned = MakeFile("owned.bin", 50000);
    SetBudget(1);
    UploadList uploads(Context());
    uploads.Start();
    const std::int64_t ownedRow = uploads.AddUploadTask(owned, "owned.bin");
    ASSERT_TRUE(WaitFor([&] { return Calls() > 2; }));
    ASSERT_TRUE(uploads.Snapshot()[0].taken);
    uploads.Delete(ownedRow);
    ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0 && db.ReadUploadRows().empty(); }));
    EXPECT_TRUE(db.ReadUploadRows().empty());

    login.loggedIn = false;
    const std::int64_t idleRow = uploads.AddUploadTask(MakeFile("idle.bin", 10), "idle.bin");
    // While logged out no worker takes the new task, so Delete must take the immediate path that
    // the next two lines check.
    uploads.Delete(idleRow);
    EXPECT_EQ(uploads.Size(), 0u);
    EXPECT_TRUE(db.ReadUploadRows().empty());
}

// The service already holds the first two plain pieces, yet the new task starts at 0. The reply
// carries the service's length 20480, and the task moves both offsets forward: to 20480 at the
// service and to 2 × 10239 = 20478 in the file.
TEST_F(UploadEngineTest, ServiceLengthCorrectsALaggingOffset)
{
    const std::string path = MakeFile("lag.bin", 10239 * 3 + 500);
    const std::string content = ReadFile(path);
    {
        std::lock_guard guard(service.lock);
        // Stored pieces are plain substrings of 10239 bytes, the same cut the engine makes.
        service.stored["lag.bin"] = { content.substr(0, 10239), content.substr(10239, 10239) };
    }
    UploadList uploads(Context());
    uploads.Start();
    uploads.AddUploadTask(path, "lag.bin");
    ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    const std::vector<UploadCall> calls = Uploads();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].begin, 0); // answered 3 with the length 20480
    EXPECT_EQ(calls[1].begin, 20480); // local offset 20478
    EXPECT_EQ(service.Stored("lag.bin"), content);
}

// Each length is outside the file or off a piece boundary: negative, equal to the whole cipher
// size, far past it, inside the first piece, and inside the second. Each counts as a failed
// request and the first piece is sent again instead of moving there, so four pieces give five
// requests, all at multiples of 10240 below the cipher size.
TEST_F(UploadEngineTest, AServiceLengthOutsideTheFileCountsAsAFailure)
{
    const std::size_t size = 10239 * 3 + 500;
    // Three full pieces of 10240 plus 504 for the 500-byte tail.
    const std::int64_t cipherSize = 3 * 10240 + 504;
    const std::int64_t wrong[] = { -10240, cipherSize, 1000 * 10240, 5, 10240 + 8 };
    UploadList uploads(Context());
    uploads.Start();
    for (const std::int64_t length : wrong) {
        SCOPED_TRACE(length);
        const std::string name = "w" + std::to_string(length) + ".bin";
        const std::string path = MakeFile(name, size);
        {
            std::lock_guard guard(service.lock);
            service.uploads.clear();
            service.wrongLengths = { length };
        }
        uploads.AddUploadTask(path, name);
        ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
        const std::vector<UploadCall> calls = Uploads();
        ASSERT_EQ(calls.size(), 5u); // the first piece twice, then the rest
        for (const UploadCall& call : calls) {
            EXPECT_GE(call.begin, 0);
            EXPECT_LT(call.begin, cipherSize);
            EXPECT_EQ(call.begin % 10240, 0);
        }
        EXPECT_EQ(service.Stored(name), ReadFile(path));
    }
}

// Up to three pieces are read and encoded ahead of the one in flight: a correction of the offset drops them
// and reads again from the service's length, a failure sends the same encoded piece again.
TEST_F(UploadEngineTest, PiecesEncodedAheadOfTheOneInFlight)
{
    struct Case {
        const char* name;
        std::size_t size;
        std::int64_t rowOffset; // -1: added now; otherwise read back from a row at start
        std::size_t storedPieces; // already held by the service
        std::vector<std::int64_t> wrongLengths;
        int failEvery;
        std::vector<std::int64_t> sent; // begin offsets of the requests the service answered
        std::vector<std::int64_t> encoded; // ascending
    };
    // Four full pieces of 10239 plus a 100-byte tail, so the pieces begin at 0, 10240, 20480,
    // 30720 and 40960.
    const std::size_t fivePieces = 10239 * 4 + 100;
    // Case one starts from a row at 30720 while the service holds one piece: the pieces from 30720
    // are encoded, the reply carries 10240, and encoding starts again there, so 30720 and 40960
    // appear twice. In case two the reply to 0 carries 20480, which is encoded again. In case
    // three 10241 falls inside the first piece, so that piece goes again without a second
    // encoding. In case four failed requests are left out of sent and nothing is encoded twice.
    const Case cases[] = {
        { "result 3 while the last piece is ahead", fivePieces, 30720, 1, {}, 0,
            { 30720, 10240, 20480, 30720, 40960 }, { 10240, 20480, 30720, 30720, 40960, 40960 } },
        { "result 3 with the service ahead", fivePieces, -1, 2, {}, 0, { 0, 20480, 30720, 40960 },
            { 0, 10240, 20480, 20480, 30720, 40960 } },
        { "a length inside a piece sends the same piece again", fivePieces, -1, 0, { 10241 }, 0,
            { 0, 0, 10240, 20480, 30720, 40960 }, { 0, 10240, 20480, 30720, 40960 } },
        { "failed requests send the same pieces again", fivePieces, -1, 0, {}, 2,
            { 0, 10240, 20480, 30720, 40960 }, { 0, 10240, 20480, 30720, 40960 } },
        { "one piece, the last", 100, -1, 0, {}, 0, { 0 }, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".bin";
        const std::string path = MakeFile(name, c.size, 5);
        const std::string content = ReadFile(path);
        ClearCalls();
        {
            std::lock_guard guard(service.lock);
            for (std::size_t i = 0; i < c.storedPieces; ++i)
                service.stored[name].push_back(content.substr(i * 10239, 10239));
            service.wrongLengths = c.wrongLengths;
            service.failEvery = c.failEvery;
            service.calls = 0;
        }
        // A row inserted before the list is built is loaded at Start, which is how a task begins
        // from rowOffset instead of 0.
        if (c.rowOffset >= 0)
            db.InsertUploadRow("m", path, name, static_cast<std::int64_t>(c.size), c.rowOffset, TASK_ACTIVE);
        UploadList uploads(Context());
        uploads.Start();
        if (c.rowOffset < 0)
            uploads.AddUploadTask(path, name);
        ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
        std::vector<std::int64_t> sent;
        for (const UploadCall& call : Uploads())
            sent.push_back(call.begin);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(Encoded(), c.encoded);
        EXPECT_EQ(service.Stored(name), content);
        // In every case the row is removed once the upload ends.
        EXPECT_TRUE(db.ReadUploadRows().empty());
    }
}

// Pausing or stopping drops the pieces encoded ahead: the row keeps the offset the service acknowledged.
TEST_F(UploadEngineTest, PauseAndStopWithPiecesAheadKeepTheAcknowledgedOffset)
{
    // Each pass stops the task with pieces encoded past the acknowledged 20480, either by a pause
    // or by the list leaving its scope while the task is active. Either way the row must hold
    // 20480, with status TASK_PAUSED or TASK_ACTIVE, and a new list finishes the file from it; a
    // paused row needs one toggle to resume.
    for (const bool pause : { true, false }) {
        SCOPED_TRACE(pause ? "pause" : "stop");
        const std::string name = pause ? "paused.bin" : "stopped.bin";
        const std::string path = MakeFile(name, 10239 * 6 + 10, 9);
        ClearCalls();
        SetBudget(2);
        std::int64_t row = 0;
        {
            UploadList uploads(Context());
            uploads.Start();
            row = uploads.AddUploadTask(path, name);
            // Encoded().back() is the highest begin, so this waits until a piece past the
            // acknowledged offset has been encoded.
            ASSERT_TRUE(WaitFor([&] { return Calls() > 4 && Encoded().back() > 20480; }));
            if (pause) {
                uploads.TogglePause(row);
                ASSERT_TRUE(WaitFor([&] { return !uploads.Snapshot()[0].taken; }));
            }
        }
        std::vector<UploadRow> rows = db.ReadUploadRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].upSize, 20480);
        EXPECT_EQ(rows[0].upStatus, pause ? TASK_PAUSED : TASK_ACTIVE);
        SetBudget(-1);
        // A fresh list loads the row at Start, as after a restart.
        UploadList resumed(Context());
        resumed.Start();
        if (pause)
            resumed.TogglePause(row);
        ASSERT_TRUE(WaitFor([&] { return resumed.Size() == 0; }));
        EXPECT_EQ(service.Stored(name), ReadFile(path));
    }
}

// Pieces read ahead under one login are read and encoded again after another user logs in: nothing made for
// the earlier mobile is sent under the new login.
TEST_F(UploadEngineTest, PiecesAheadOfALogoutAreMadeAgainForTheNextLogin)
{
    // CloseGate holds the first request at the service so that the pieces behind it are encoded
    // under the first login. After the login changes and the gate opens, only that first request
    // carries the old mobile. The other five pieces, 10240 through 51200, are encoded and sent
    // again under the new login.
    const std::string path = MakeFile("switch.bin", 10239 * 5 + 20, 4);
    CloseGate();
    UploadList uploads(Context());
    uploads.Start();
    uploads.AddUploadTask(path, "switch.bin");
    // The first piece waits at the service while those behind it are encoded.
    ASSERT_TRUE(WaitFor([&] { return Uploads().size() == 1 && Encoded().size() == 3; }));
    LogInAs("13900139000");
    service.OpenGate();
    ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    const std::vector<UploadCall> calls = Uploads();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].mobile, "13800138000");
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].mobile, "13900139000") << i;
        EXPECT_EQ(calls[i].begin, static_cast<std::int64_t>(i) * 10240) << i;
    }
    EXPECT_EQ(service.Stored("switch.bin"), ReadFile(path));
}

// Injected failures only slow the task down: it still leaves the list with the file stored whole.
TEST_F(UploadEngineTest, FaultsOnlyDelay)
{
    const std::string path = MakeFile("faulty.bin", 10239 * 4 + 1);
    {
        std::lock_guard guard(service.lock);
        service.failEvery = 2;
    }
    UploadList uploads(Context());
    uploads.Start();
    uploads.AddUploadTask(path, "faulty.bin");
    ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
    EXPECT_EQ(service.Stored("faulty.bin"), ReadFile(path));
}

// Both tasks wait while logged out as their files change: one file is removed and the other is cut
// to a single piece of 10239 bytes. The missing file gives UPLOAD_OPEN_FAILED, and that task stays
// active and unowned. The short file sends its first piece, fails to read the second and is paused
// at 10240. Neither task leaves the list.
TEST_F(UploadEngineTest, OpenAndReadFailuresStopTheTask)
{
    login.loggedIn = false;
    UploadList uploads(Context());
    uploads.Start();
    const std::string gone = MakeFile("gone.bin", 100);
    const std::string shrunk = MakeFile("shrunk.bin", 20000);
    const std::int64_t goneRow = uploads.AddUploadTask(gone, "gone.bin");
    const std::int64_t shrunkRow = uploads.AddUploadTask(shrunk, "shrunk.bin");
    std::remove(gone.c_str());
    MakeFile("shrunk.bin", 10239);
    login.loggedIn = true;
    // Returns an empty view when the row is not listed, so the waits below keep polling instead of
    // reading a missing entry.
    auto view = [&](std::int64_t row) {
        for (const UploadTaskView& v : uploads.Snapshot())
            if (v.rowId == row)
                return v;
        return UploadTaskView {};
    };
    ASSERT_TRUE(WaitFor([&] { return view(goneRow).error == UPLOAD_OPEN_FAILED; }));
    ASSERT_TRUE(
        WaitFor([&] { return view(shrunkRow).error == UPLOAD_READ_FAILED && view(shrunkRow).state == 0; }));
    EXPECT_EQ(view(shrunkRow).serviceOffset, 10240);
    EXPECT_EQ(view(goneRow).state, 1);
    EXPECT_FALSE(view(goneRow).taken);
    EXPECT_EQ(uploads.Size(), 2u);
}

// Each case cuts the file to one piece while logged out, so the worker fails to read the second
// piece and still owns the paused task for a while. The file is then restored, and a click made in
// that window must take effect: delete empties the list and rows, resume finishes the upload, and
// resume then pause leaves the row paused at 10240.
TEST_F(UploadEngineTest, ClicksDuringTheWaitAfterAReadFailureAreKept)
{
    enum class Click { DELETE, RESUME, RESUME_THEN_PAUSE };
    struct Case {
        const char* name;
        Click click;
    };
    const Case cases[] = {
        { "delete", Click::DELETE },
        { "resume", Click::RESUME },
        { "resume, then pause", Click::RESUME_THEN_PAUSE },
    };
    // One list runs all cases; each case ends with its task gone, the last by deleting it.
    UploadList uploads(Context());
    uploads.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        login.loggedIn = false;
        const std::string name = std::string("wait-") + c.name + ".bin";
        const std::string content = clouddisk::testfiles::Pattern(20000, 3);
        sandbox.WriteFile(name, content);
        const std::int64_t row = uploads.AddUploadTask(sandbox.Path(name), name);
        sandbox.WriteFile(name, content.substr(0, 10239)); // the second piece cannot be read
        login.loggedIn = true;
        auto view = [&] {
            for (const UploadTaskView& v : uploads.Snapshot())
                if (v.rowId == row)
                    return v;
            return UploadTaskView {};
        };
        // The worker still holds the task for a while after the failure.
        ASSERT_TRUE(WaitFor([&] { return view().error == UPLOAD_READ_FAILED && view().taken; }));
        EXPECT_EQ(view().state, 0);
        sandbox.WriteFile(name, content);
        switch (c.click) {
        case Click::DELETE:
            uploads.Delete(row);
            ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
            EXPECT_TRUE(db.ReadUploadRows().empty());
            break;
        case Click::RESUME:
            uploads.TogglePause(row);
            ASSERT_TRUE(WaitFor([&] { return uploads.Size() == 0; }));
            EXPECT_EQ(service.Stored(name), content);
            break;
        case Click::RESUME_THEN_PAUSE:
            uploads.TogglePause(row);
            uploads.TogglePause(row);
            ASSERT_TRUE(WaitFor([&] { return !view().taken; }));
            EXPECT_EQ(view().state, 0);
            EXPECT_EQ(view().serviceOffset, 10240);
            ASSERT_EQ(db.ReadUploadRows().size(), 1u);
            EXPECT_EQ(db.ReadUploadRows()[0].upStatus, 0);
            // Removes the paused task so that no task is left in the list.
            uploads.Delete(row);
            break;
        }
    }
}

// The row holds 30720, three acknowledged pieces, once the list is destroyed mid-transfer. The row
// is then set back to 10240 with status 1. The restarted list sends from there, is answered with
// the service's 30720 and continues at that offset, and ends byte-identical with the row removed.
TEST_F(UploadEngineTest, RestartResumesFromTheRowsAndFinishesByteIdentical)
{
    const std::string path = MakeFile("resume.bin", 10239 * 6 + 99, 7);
    SetBudget(3);
    std::int64_t row = 0;
    {
        UploadList uploads(Context());
        uploads.Start();
        row = uploads.AddUploadTask(path, "resume.bin");
        ASSERT_TRUE(WaitFor([&] { return Calls() > 5; }));
    } // stopped mid-transfer: the worker writes its offset
    std::vector<UploadRow> rows = db.ReadUploadRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].upSize, 30720);
    // As after a crash, the row lags behind the service.
    db.UpdateUploadRow(row, 10240, 1);
    SetBudget(-1);
    {
        std::lock_guard guard(service.lock);
        // Clears the earlier requests so that only those of the restarted list are compared.
        service.uploads.clear();
    }
    UploadList restarted(Context());
    restarted.Start();
    ASSERT_TRUE(WaitFor([&] { return restarted.Size() == 0; }));
    const std::vector<UploadCall> calls = Uploads();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].begin, 10240); // answered 3 with the service's length
    EXPECT_EQ(calls[1].begin, 30720);
    EXPECT_EQ(service.Stored("resume.bin"), ReadFile(path));
    EXPECT_TRUE(db.ReadUploadRows().empty());
}

// Of the three rows at start, the second has the same path as the first and is not listed, and the
// third has status 2 and is dropped. Only the first becomes a task, paused as its status 0 says.
// Two rows remain, so the row with the duplicate path stays in the database while the status-2 row
// goes.
TEST_F(UploadEngineTest, StartUpSkipsListedPathsAndDropsRowsMarkedForRemoval)
{
    login.loggedIn = false;
    const std::string path = MakeFile("x.bin", 100);
    db.InsertUploadRow("m", path, "x.bin", 100, 0, 0);
    db.InsertUploadRow("m", path, "x (2).bin", 100, 0, 1);
    db.InsertUploadRow("m", MakeFile("y.bin", 100), "y.bin", 100, 0, 2);
    UploadList uploads(Context());
    uploads.Start();
    const std::vector<UploadTaskView> views = uploads.Snapshot();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].diskName, "x.bin");
    EXPECT_EQ(views[0].state, 0);
    EXPECT_EQ(db.ReadUploadRows().size(), 2u);
}

} // namespace
