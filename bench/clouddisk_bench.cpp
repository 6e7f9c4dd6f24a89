// Timed harness: upload and download of 64 MB through the transfer engine and caservice on loopback,
// next to what one core manages for the piece encoding and decoding alone.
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
#include "clouddisk/tests/TestFiles.h"
#include "config/ParamConfig.h"
#include "crypto/UrlEncoding.h"
#include "net/ServiceClient.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace clouddisk;
using clouddisk::testfiles::Pattern;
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

// Answers every POST with a fixed reply and sends nothing.
class CannedPoster : public CloudPoster {
public:
    int Post(const std::string&, std::string_view, std::string& reply, bool) override
    {
        reply = answer;
        return 0;
    }
    std::string answer;
};

ParamConfig Config(int port)
{
    ParamConfig config;
    for (const ParamKey& key : kParamKeys)
        config.*key.member = DefaultParamValue(key.name);
    config.serverName = "127.0.0.1";
    config.serverPort = std::to_string(port);
    return config;
}

// Plain MiB per second of building upload requests and of reading download replies, on this core.
std::pair<double, double> EncodingLimit()
{
    ParamConfig config = Config(0);
    CannedPoster poster;
    CloudFileList files;
    CloudService cloud(config, poster, files);
    const std::string piece = Pattern(10239, 1);
    const int pieces = 3000;
    std::int64_t length = 0;
    std::int64_t cipher = 0;
    poster.answer = "{\"result\":\"1\"}";
    Clock::time_point start = Clock::now();
    for (int i = 0; i < pieces; ++i)
        cloud.UploadPiece(
            kMobile, "bench.bin", kTotal, static_cast<std::int64_t>(i) * 10240, piece, 0, length, cipher);
    const double encode = MiBps(piece.size() * pieces, Seconds(start));

    const EncodedPiece encoded = EncodePiece(LoadCloudKeys(), piece);
    poster.answer = crypto::UrlEncode("{\"beginLength\":\"0\",\"pageLength\":\"10240\",\"pageBody\":\""
            + encoded.body + "\",\"result\":\"1\"}",
        true);
    std::string plain;
    start = Clock::now();
    for (int i = 0; i < pieces; ++i)
        cloud.DownloadPiece(kMobile, "1", 0, 10239, plain);
    const double decode = MiBps(piece.size() * pieces, Seconds(start));
    return { encode, decode };
}

struct Transfer {
    double upload;
    double download;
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
        for (const std::string& name : names)
            uploads.AddUploadTask(sandbox.Path(name), name);
        waitEmpty(uploads);
        result.upload = MiBps(kTotal, Seconds(start));
    }
    FileListBlock block;
    cloud.RequestWholeList(kMobile, block);
    const std::string folder = sandbox.MakeDir("downloads");
    {
        DownloadList downloads(context);
        downloads.Start();
        const Clock::time_point start = Clock::now();
        for (const CYPFile& file : files.Entries())
            downloads.AddDownloadTask(file.fileId, folder);
        waitEmpty(downloads);
        result.download = MiBps(kTotal, Seconds(start));
    }
    result.identical = true;
    for (const std::string& name : names)
        result.identical = result.identical && FileMd5(folder + "/" + name) == FileMd5(sandbox.Path(name));
    return result;
}

} // namespace

// "clouddisk_bench encoding" measures the encoding alone.
int main(int argc, char** argv)
{
    const auto [encode, decode] = EncodingLimit();
    std::printf(
        "piece encoding on one core (DES + Base64 + JSON + URL-encode + DES + hex): %.1f MiB/s\n", encode);
    std::printf(
        "piece decoding on one core (URL-decode + JSON + Base64 + DES):              %.1f MiB/s\n", decode);
    if (argc > 1 && std::strcmp(argv[1], "encoding") == 0)
        return 0;
    for (int count : { 1, 5 }) {
        const Transfer t = Measure(count);
        std::printf("64 MiB in %d file(s), five workers per list, loopback: upload %.1f MiB/s (%.0f%% of the "
                    "encoding limit), download %.1f MiB/s (%.0f%% of the decoding limit), files %s\n",
            count, t.upload, 100 * t.upload / encode, t.download, 100 * t.download / decode,
            t.identical ? "identical" : "DIFFERENT");
    }
    return 0;
}
