// Uploads and downloads crossed with every fault the stand-in offers, a kill -9 of the transferring process
// and a restart of the service: each file ends byte-identical or reported failed, ypdata.db loses nothing
// and the transferring process always ends. Prints the matrix.
#include "DiskFiles.h"
#include "TestFiles.h"

#include "clouddisk/CipherSize.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/ServiceClientPoster.h"
#include "clouddisk/TaskState.h"
#include "clouddisk/TransferDb.h"
#include "config/ParamConfig.h"
#include "net/ServiceClient.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

using namespace clouddisk;
using namespace std::chrono_literals;

namespace {

// The account every cell lists and transfers under.
constexpr const char* kMobile = "13800138000";
constexpr std::size_t kPieces = 24;
// 24 × 10239 − 4000 = 241736 plain bytes: 23 full pieces and a last piece of 6239 bytes, so 24
// pieces in all.
constexpr std::size_t kPlainSize = kPieces * 10239 - 4000; // the last piece is short

// KILL and RESTART interrupt a running transfer; FAULT goes through SetFault on the transfer path;
// WRONG_BEGIN goes through the cloud faults endpoint.
enum class Action { KILL, RESTART, FAULT, WRONG_BEGIN };
enum class Direction { UPLOAD, DOWNLOAD };

// The upload and download flags choose the directions a case runs in.
struct FaultCase {
    const char* name;
    Action action;
    std::map<std::string, std::string> params; // of the injected fault
    std::string replyBody; // replaces the reply when set
    bool upload;
    bool download;
};

// The "result 3" cases replace upload replies only, and the wrong beginLength case applies only to
// downloads.
const FaultCase kFaults[] = {
    { "kill -9", Action::KILL, {}, {}, true, true },
    { "service restart", Action::RESTART, {}, {}, true, true },
    { "delay 300 ms", Action::FAULT, { { "delay", "300" } }, {}, true, true },
    { "status 500", Action::FAULT, { { "status", "500" } }, {}, true, true },
    { "dropped mid-body", Action::FAULT, { { "drop", "1" } }, {}, true, true },
    { "not JSON", Action::FAULT, { { "notjson", "1" } }, {}, true, true },
    { "zero byte", Action::FAULT, { { "zero", "2" } }, {}, true, true },
    { "oversize", Action::FAULT, { { "oversize", "100000" } }, {}, true, true },
    { "wrong beginLength", Action::WRONG_BEGIN, {}, {}, false, true },
    { "result 3, length -10240", Action::FAULT, { { "replace", "1" } }, R"({"result":"3","length":"-10240"})",
        true, false },
    { "result 3, length past the end", Action::FAULT, { { "replace", "1" } },
        R"({"result":"3","length":"1048576000"})", true, false },
    { "result 3, length mid-piece", Action::FAULT, { { "replace", "1" } },
        R"({"result":"3","length":"10241"})", true, false },
};

// bytesResent is filled in as the requests beyond one per piece, times kCipherPiece.
struct MatrixRow {
    std::string direction;
    std::string fault;
    std::string outcome;
    std::int64_t bytesResent;
};

// A function-local static, so rows from both parameter runs collect in one table that is printed
// at suite teardown.
std::vector<MatrixRow>& Matrix()
{
    static std::vector<MatrixRow> rows;
    return rows;
}

// Reads the whole file as bytes; a missing file gives an empty string, which then fails the
// content comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// One cell: a fresh service, ypdata.db with an unrelated paused row, and the engine in a child process.
class Cell {
public:
    // Members are initialized in declaration order, so the server starts in the sandbox before
    // this body runs. The paused sentinel row must come through every cell unchanged.
    Cell()
    {
        config = DefaultParamConfig();
        config.serverName = "127.0.0.1";
        config.serverPort = std::to_string(server.Port());
        sandbox.WriteFile("other.bin", "kept");
        TransferDb db;
        db.OpenTransferDb(dbPath);
        sentinel = db.InsertUploadRow("md5", sandbox.Path("other.bin"), "other.bin", 4, 0, TASK_PAUSED);
    }

    std::string TransferPath(Direction direction) const
    {
        return direction == Direction::UPLOAD ? config.yFileUpload : config.yFileDown;
    }
    std::size_t Requests(Direction direction)
    {
        return server.AdminGetJson("/admin/requests", { { "path", TransferPath(direction) } }).size();
    }

    // Every tool run gets the port and database path first; a new ChildProcess replaces the one
    // from an earlier run.
    bool StartTool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all { config.serverPort, dbPath };
        all.insert(all.end(), arguments.begin(), arguments.end());
        tool = platform::ChildProcess();
        return tool.Start(platform::JoinPath(platform::ProgramDir(), "clouddisk_transfer_tool"), all);
    }

    // The tool's exit code; nullopt when it did not end in time (it is killed then).
    std::optional<int> WaitTool()
    {
        // Waits at most 90 s; a tool that runs past that is terminated and counted as "did not
        // end".
        std::optional<int> code = tool.WaitFor(90s);
        if (!code) {
            tool.Terminate();
            tool.Wait();
        }
        return code;
    }

    // Opens its own connection, so it sees what the child process wrote; it is false when the
    // sentinel row is missing.
    bool SentinelKept()
    {
        TransferDb db;
        db.OpenTransferDb(dbPath);
        for (const UploadRow& row : db.ReadUploadRows())
            if (row.id == sentinel)
                return row.fileName == "other.bin" && row.upStatus == TASK_PAUSED && row.fileSize == 4;
        return false;
    }
    std::size_t TransferRows()
    {
        TransferDb db;
        db.OpenTransferDb(dbPath);
        // Minus 1 for the sentinel row, so the result counts only the tool's task rows.
        return db.ReadUploadRows().size() - 1 + db.ReadDownloadRows().size();
    }

    // Returns nullopt without touching *copies when the list request fails; otherwise *copies
    // counts the entries with that name, so an upload stored twice can be caught.
    std::optional<CYPFile> Listed(const std::string& name, int* copies)
    {
        FileListBlock block;
        if (cloud.RequestWholeList(kMobile, block) != 0)
            return std::nullopt;
        *copies = 0;
        for (const CYPFile& file : files.Entries())
            *copies += file.fileName == name ? 1 : 0;
        return files.FindByName(name);
    }

    platform::testsupport::Sandbox sandbox;
    caservice::testsupport::CaServiceProcess server { sandbox.Path("caservice") };
    ParamConfig config;
    net::ServiceClient client { config };
    ServiceClientPoster poster { client };
    CloudFileList files;
    CloudService cloud { config, poster, files };
    std::string dbPath = sandbox.Path("ypdata.db");
    std::int64_t sentinel = 0;
    platform::ChildProcess tool;
};

class TransferMatrixTest : public ::testing::TestWithParam<Direction> {
protected:
    // Bytes re-sent are shown only for identical outcomes; other rows show "-".
    static void TearDownTestSuite()
    {
        std::printf("\n%-9s | %-31s | %-16s | %s\n", "transfer", "fault", "outcome", "bytes re-sent");
        std::printf("----------+---------------------------------+------------------+--------------\n");
        for (const MatrixRow& row : Matrix())
            std::printf("%-9s | %-31s | %-16s | %s\n", row.direction.c_str(), row.fault.c_str(),
                row.outcome.c_str(),
                row.outcome == "identical" ? std::to_string(row.bytesResent).c_str() : "-");
        std::fflush(stdout);
    }

    void RunCell(Direction direction, const FaultCase& fault, std::mt19937& random)
    {
        Cell cell;
        ASSERT_TRUE(cell.server.Running());
        // The content's seed comes from the suite's random generator, so a printed gtest seed
        // rebuilds the same files.
        const std::string content = testfiles::Pattern(kPlainSize, static_cast<int>(random() % 1000));
        const std::string name = "matrix.bin";
        std::vector<std::string> arguments;
        if (direction == Direction::UPLOAD) {
            cell.sandbox.WriteFile(name, content);
            arguments = { "upload", cell.sandbox.Path(name), name };
        } else {
            // A download needs the file on the service first; it is put there through the cloud
            // service, before the fault is set.
            ASSERT_TRUE(testfiles::PutOnDisk(cell.cloud, kMobile, name, content));
            int copies = 0;
            const std::optional<CYPFile> listed = cell.Listed(name, &copies);
            ASSERT_TRUE(listed.has_value());
            arguments = { "download", listed->fileId, cell.sandbox.MakeDir("dl") };
        }
        // Clears the log so request counts cover only the tool's transfer.
        cell.server.AdminPost("/admin/requests/clear", {});

        if (fault.action == Action::FAULT) {
            std::map<std::string, std::string> params = fault.params;
            // Each fault hits three requests, then the service answers normally again.
            params["times"] = "3";
            cell.server.SetFault(cell.TransferPath(direction), params, fault.replyBody);
        } else if (fault.action == Action::WRONG_BEGIN) {
            ASSERT_EQ(cell.server.AdminPost("/admin/cloud/faults", { { "wrongbegin", "3" } }), 200);
        }
        std::size_t requests = 0;
        std::size_t at = 0;
        if (fault.action == Action::KILL || fault.action == Action::RESTART) {
            // From request `at` on every request fails, so the transfer is still running when it happens.
            at = 2 + random() % (kPieces - 4);
            std::printf("%s, %s: after request %zu\n", direction == Direction::UPLOAD ? "upload" : "download",
                fault.name, at);
            cell.server.SetFault(
                cell.TransferPath(direction), { { "status", "500" }, { "after", std::to_string(at) } });
        }
        ASSERT_TRUE(cell.StartTool(arguments));
        if (at > 0) {
            ASSERT_TRUE(testfiles::WaitFor([&] { return cell.Requests(direction) > at; }));
            // Counted now because both the clear and the restart throw the log away.
            requests += cell.Requests(direction);
            if (fault.action == Action::KILL) {
                ASSERT_TRUE(cell.tool.Terminate());
                EXPECT_EQ(cell.tool.Wait(), 128 + 9);
                // Exactly the killed task's row besides the sentinel.
                EXPECT_EQ(cell.TransferRows(), 1u); // the task's row waits for the next run
                cell.server.ClearFaults();
                cell.server.AdminPost("/admin/requests/clear", {});
                // The resume run must pick the task up from its row alone.
                ASSERT_TRUE(cell.StartTool({ "resume" }));
            } else {
                ASSERT_TRUE(cell.server.Restart()); // faults and request log go with the old process
            }
        }
        const std::optional<int> code = cell.WaitTool();
        requests += cell.Requests(direction);

        std::string outcome;
        // nullopt means the tool hung; exit 3 is its report of failure; any other non-zero code
        // fails the expectation below; 0 means the content must be checked.
        if (!code) {
            outcome = "did not end";
        } else if (*code == 3) {
            outcome = "reported failed";
            EXPECT_EQ(cell.TransferRows(), 1u); // the failed task stays listed
        } else if (*code != 0) {
            outcome = "exit " + std::to_string(*code);
        } else {
            int copies = 0;
            bool identical = false;
            if (direction == Direction::UPLOAD) {
                const std::optional<CYPFile> listed = cell.Listed(name, &copies);
                // An upload counts as identical only when exactly one copy is listed and its bytes
                // fetched back equal the source.
                identical = listed && copies == 1
                    && testfiles::GetFromDisk(cell.cloud, kMobile, listed->fileId, listed->size) == content;
            } else {
                // arguments[2] is the download folder passed to the tool.
                identical = ReadFile(arguments[2] + "/" + name) == content;
            }
            outcome = identical ? "identical" : "WRONG";
            EXPECT_EQ(cell.TransferRows(), 0u);
        }
        EXPECT_TRUE(outcome == "identical" || outcome == "reported failed") << outcome;
        EXPECT_TRUE(cell.SentinelKept());
        const std::int64_t minimum = static_cast<std::int64_t>(kPieces);
        // Requests refused while the transfer waited for its kill or restart count as re-sent.
        const std::int64_t extra = std::max<std::int64_t>(0, static_cast<std::int64_t>(requests) - minimum);
        Matrix().push_back({ direction == Direction::UPLOAD ? "upload" : "download", fault.name, outcome,
            extra * kCipherPiece });
    }
};

TEST_P(TransferMatrixTest, EveryFaultEndsIdenticalOrReportedFailed)
{
    // The gtest seed is printed so a failing run can be repeated exactly.
    const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
    std::printf("seed %u (repeat with --gtest_random_seed=%u)\n", seed, seed);
    std::mt19937 random(seed);
    const Direction direction = GetParam();
    for (const FaultCase& fault : kFaults) {
        // Skips the cases not meant for this direction.
        if (direction == Direction::UPLOAD ? !fault.upload : !fault.download)
            continue;
        SCOPED_TRACE(fault.name);
        RunCell(direction, fault, random);
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferMatrixTest,
    ::testing::Values(Direction::UPLOAD, Direction::DOWNLOAD),
    [](const ::testing::TestParamInfo<Direction>& info) {
        // Gives the two instances readable names, Upload and Download.
        return info.param == Direction::UPLOAD ? "Upload" : "Download";
    });

} // namespace
