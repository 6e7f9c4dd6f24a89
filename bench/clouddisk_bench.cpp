// Timed harness: upload and download of 64 MiB (one file, then five) through the transfer engine and
// caservice on loopback, each beside its limit on this machine: all cores busy with the client's and the
// service's coding of the pieces and nothing else. Each transfer also tells the CPU it spent, client and
// service, against its coding's. Ends with one "ratio" line per figure (figure / limit).
#include "bench/BenchStats.h"
#include "clouddisk/CloudCodec.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/CloudPoster.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/DownloadList.h"
#include "clouddisk/FileMd5.h"
#include "clouddisk/ServiceClientPoster.h"
#include "clouddisk/TransferDb.h"
#include "clouddisk/UploadList.h"
#include "clouddisk/tests/ReplyPoster.h"
#include "clouddisk/tests/TestFiles.h"
#include "config/ParamConfig.h"
#include "crypto/Base64.h"
#include "net/ServiceClient.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/CloudForms.h"
#include "sim/caservice/CloudPieces.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

using namespace clouddisk;
using clouddisk::testfiles::Pattern;
using clouddisk::testfiles::ReplyPoster;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kTotal = 64u << 20;
constexpr const char* kMobile = "13800138000";

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double MiBps(std::size_t bytes, double seconds)
{
    return static_cast<double>(bytes) / (1 << 20) / seconds;
}

ParamConfig Config(int port)
{
    ParamConfig config = DefaultParamConfig();
    config.serverName = "127.0.0.1";
    config.serverPort = std::to_string(port);
    return config;
}

// CPU seconds per plain byte of each side's coding of one direction. The limit of a transfer on this
// machine: every core busy with nothing but the client's and the service's coding.
struct Costs {
    double client;
    double service;
    double Limit(unsigned cores) const { return cores / (client + service) / (1 << 20); }
};

double CpuSeconds(std::clock_t since)
{
    return static_cast<double>(std::clock() - since) / CLOCKS_PER_SEC;
}

constexpr int kRounds = 5;
constexpr int kPiecesPerRound = 300;
constexpr std::size_t kPieceBytes = 10239;

// CPU seconds per plain byte of `code`, which handles one piece per call: the median of the rounds, so
// that a busy moment of the machine does not move the limit.
template <typename Code> double CpuPerByte(Code code)
{
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < kPiecesPerRound; ++i)
            code(i);
        rounds.push_back(CpuSeconds(start) / (static_cast<double>(kPieceBytes) * kPiecesPerRound));
    }
    return bench::Median(rounds);
}

// Upload: the client builds the request (and reads a short reply), the service opens the request body.
Costs UploadCosts(CloudService& cloud, ReplyPoster& poster)
{
    const std::string piece = Pattern(kPieceBytes, 1);
    std::int64_t length = 0;
    std::int64_t cipher = 0;
    poster.SetReply("{\"result\":\"1\"}");
    const double client = CpuPerByte([&](int i) {
        cloud.UploadPiece(
            kMobile, "bench.bin", kTotal, static_cast<std::int64_t>(i) * 10240, piece, 0, length, cipher);
    });

    const std::string body = cloud.PrepareUploadPiece(kMobile, "bench.bin", kTotal, 0, piece, 0).body;
    int opened = 0;
    const double service = CpuPerByte([&](int) { opened += caservice::OpenUploadPiece(body) ? 1 : 0; });
    if (opened != kRounds * kPiecesPerRound)
        std::fprintf(stderr, "the service did not open the upload body\n");
    return { client, service };
}

// Download: the service opens the request and builds the reply, the client builds the request and decodes.
Costs DownloadCosts(CloudService& cloud, ReplyPoster& poster)
{
    const std::string piece = Pattern(kPieceBytes, 1);
    const EncodedPiece encoded = EncodePiece(LoadCloudKeys(), piece);
    const std::string cipher = *crypto::Base64Decode(encoded.body);
    Json::Value content(Json::objectValue);
    content["beginLength"] = 0;
    content["endLength"] = 10239;
    content["fileid"] = "1";
    content["userIdN"] = NForm(LoadCloudKeys(), kMobile);
    const std::string request = ContentParam(LoadCloudKeys(), content);
    int replied = 0;
    const double service = CpuPerByte([&](int) {
        std::optional<Json::Value> opened = caservice::OpenCloudContent(request);
        if (opened && !caservice::MobileOfMember(*opened, "userIdN").empty())
            replied += caservice::DownloadReplyText(0, cipher).size() > 0 ? 1 : 0;
    });
    if (replied != kRounds * kPiecesPerRound)
        std::fprintf(stderr, "the service did not open the download request\n");

    poster.SetReply(caservice::DownloadReplyText(0, cipher));
    std::string plain;
    const double client = CpuPerByte([&](int) { cloud.DownloadPiece(kMobile, "1", 0, 10239, plain); });
    return { client, service };
}

// CPU seconds the bench (client) and the service spent while one transfer ran.
struct Spent {
    double client = 0;
    double service = 0;
};

class CpuSpent {
public:
    explicit CpuSpent(platform::ProcessId service)
        : m_service(service)
        , m_clientStart(std::clock())
        , m_serviceStart(platform::ProcessCpuSeconds(service).value_or(0))
    {
    }
    Spent Now() const
    {
        return { CpuSeconds(m_clientStart),
            platform::ProcessCpuSeconds(m_service).value_or(0) - m_serviceStart };
    }

private:
    platform::ProcessId m_service;
    std::clock_t m_clientStart;
    double m_serviceStart;
};

struct Transfer {
    double upload;
    double download;
    Spent uploadCpu;
    Spent downloadCpu;
    bool identical;
};

// Uploads `count` files that together hold 64 MiB, then downloads them, five workers per list.
Transfer Measure(int count)
{
    platform::testsupport::Sandbox sandbox;
    caservice::testsupport::CaServiceProcess server(sandbox.Path("caservice"));
    if (!server.Running()) {
        std::fprintf(stderr, "caservice did not start\n");
        return {};
    }
    ParamConfig config = Config(server.Port());
    net::ServiceClient client(config);
    ServiceClientPoster poster(client);
    CloudFileList files;
    CloudService cloud(config, poster, files);
    TransferDb db;
    db.OpenTransferDb(sandbox.Path("ypdata.db"));
    CloudLogin login;
    login.SetCurrentMobile(kMobile);
    login.loggedIn = true;
    TransferContext context { cloud, db, login, files, {} };

    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("bench" + std::to_string(i) + ".bin");
        sandbox.WriteFile(names.back(), Pattern(kTotal / static_cast<std::size_t>(count), i));
    }
    auto waitEmpty = [](auto& list) {
        while (list.Size() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };

    Transfer result {};
    {
        UploadList uploads(context);
        uploads.Start();
        const Clock::time_point start = Clock::now();
        const CpuSpent cpu(server.Id());
        for (const std::string& name : names)
            uploads.AddUploadTask(sandbox.Path(name), name);
        waitEmpty(uploads);
        result.upload = MiBps(kTotal, Seconds(start));
        result.uploadCpu = cpu.Now();
    }
    FileListBlock block;
    cloud.RequestWholeList(kMobile, block);
    const std::string folder = sandbox.MakeDir("downloads");
    {
        DownloadList downloads(context);
        downloads.Start();
        const Clock::time_point start = Clock::now();
        const CpuSpent cpu(server.Id());
        for (const CYPFile& file : files.Entries())
            downloads.AddDownloadTask(file.fileId, folder);
        waitEmpty(downloads);
        result.download = MiBps(kTotal, Seconds(start));
        result.downloadCpu = cpu.Now();
    }
    result.identical = true;
    for (const std::string& name : names)
        result.identical = result.identical && FileMd5(folder + "/" + name) == FileMd5(sandbox.Path(name));
    return result;
}

void PrintCosts(
    const char* direction, const char* client, const char* service, const Costs& costs, unsigned cores)
{
    std::printf("%s: client %s %.1f MiB/s of one core's CPU, service %s %.1f MiB/s; limit on %u cores %.1f "
                "MiB/s\n",
        direction, client, 1 / costs.client / (1 << 20), service, 1 / costs.service / (1 << 20), cores,
        costs.Limit(cores));
}

// What one transfer spent beside what its coding alone costs: the share of coding in the CPU spent is the
// most the figure can reach of the limit, were every core busy at this cost.
void PrintSpent(const char* direction, const Spent& spent, const Costs& costs)
{
    constexpr double kMiB = 1 << 20;
    const double client = spent.client / (kTotal / kMiB) * 1000;
    const double service = spent.service / (kTotal / kMiB) * 1000;
    const double coding = (costs.client + costs.service) * kMiB * 1000;
    std::printf(
        "  %s CPU per MiB: client %.1f ms, service %.1f ms, together %.1f ms, of which coding %.1f ms: "
        "with every core busy at this cost, %.2f of the limit\n",
        direction, client, service, client + service, coding, coding / (client + service));
}

} // namespace

// "clouddisk_bench encoding" measures the codings alone.
int main(int argc, char** argv)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    ParamConfig config = Config(0);
    ReplyPoster poster;
    CloudFileList files;
    CloudService cloud(config, poster, files);
    const Costs up = UploadCosts(cloud, poster);
    const Costs down = DownloadCosts(cloud, poster);
    PrintCosts("upload", "encoding", "decoding", up, cores);
    PrintCosts("download", "decoding", "encoding", down, cores);
    if (argc > 1 && std::strcmp(argv[1], "encoding") == 0)
        return 0;
    struct Ratio {
        const char* key;
        double value;
    };
    std::vector<Ratio> ratios;
    for (const auto& [count, key] : { std::pair { 1, "one" }, std::pair { 5, "five" } }) {
        const Transfer t = Measure(count);
        std::printf("64 MiB in %d file(s), five workers per list, loopback: upload %.1f MiB/s (limit %.1f), "
                    "download %.1f MiB/s (limit %.1f), files %s\n",
            count, t.upload, up.Limit(cores), t.download, down.Limit(cores),
            t.identical ? "identical" : "DIFFERENT");
        PrintSpent("upload", t.uploadCpu, up);
        PrintSpent("download", t.downloadCpu, down);
        ratios.push_back({ key, t.identical ? t.upload / up.Limit(cores) : 0 });
        ratios.push_back({ key, t.identical ? t.download / down.Limit(cores) : 0 });
    }
    for (std::size_t i = 0; i < ratios.size(); ++i)
        std::printf("ratio %s_%s %.2f\n", i % 2 == 0 ? "upload" : "download", ratios[i].key, ratios[i].value);
    return 0;
}
