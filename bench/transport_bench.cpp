// Requests per second and download speed of the service client against caservice, beside the curl
// command line's figures for the same requests in the same run.
#include "config/ParamConfig.h"
#include "net/ServiceClient.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Calls made per client row and per reused-connection curl run; each rate divides by the count its
// own loop uses, so each constant affects only its own rows.
constexpr int kRequests = 300;
// Fewer curl runs than client calls, because each run starts a process; the per-process rows
// divide by this count, not by kRequests.
constexpr int kCurlProcesses = 100;
constexpr int kDownloads = 3;
// 100 MiB. The MB/s rows use the literal 100.0 per download, so this value and that literal must
// change together.
constexpr long long kDownloadBytes = 100LL * 1024 * 1024;

// Wall-clock seconds for one call to work, measured on the monotonic clock so clock adjustments
// cannot distort a rate.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One aligned table row with the figure to one decimal; the widths match the header that main
// prints.
void Row(const char* what, const char* who, double value, const char* unit)
{
    std::printf("%-34s %-38s %10.1f %s\n", what, who, value, unit);
}

// Runs curl; the figures are wrong if it fails, so say so.
bool Curl(const std::vector<std::string>& arguments)
{
    platform::ChildProcess curl;
    // Success needs both a started process and exit status zero; a failed start and a nonzero exit
    // are reported alike.
    if (curl.StartTool("curl", arguments) && curl.Wait() == 0)
        return true;
    // The last argument is the URL or config path, which identifies the request that failed.
    std::fprintf(stderr, "curl failed: %s\n", arguments.back().c_str());
    return false;
}

// One curl process per request, `times` requests; stops at the first failure.
void CurlEach(int times, const std::vector<std::string>& arguments)
{
    // The empty body is deliberate: the loop condition runs curl, and a false result from Curl
    // ends the loop early.
    for (int i = 0; i < times && Curl(arguments); ++i) { }
}

} // namespace

int main()
{
    platform::testsupport::Sandbox sandbox;
    caservice::testsupport::CaServiceProcess service(sandbox.Path("ca"));
    // Without the service no figure means anything, so the run exits with status 1 before any
    // timing.
    if (!service.Running()) {
        std::fprintf(stderr, "caservice did not start\n");
        return 1;
    }
    ParamConfig config;
    config.serverName = "127.0.0.1";
    config.serverPort = std::to_string(service.Port());
    config.paramURL = "/corvane/param/queryParams.action";
    config.devicestat = "/corvane/device/deviceCount.action";
    net::ServiceClient client(config);
    const std::string base = service.BaseUrl();
    // The trailing question mark gives the curl URL an empty query, matching the empty query
    // argument that the client's Get receives.
    const std::string getUrl = base + config.paramURL + "?";
    const std::string postUrl = base + config.devicestat;
    const std::string postBody = "deviceId=0123456789ABCDEF0123456789ABCDEF&type=1";

    std::printf("%-34s %-38s %10s\n", "request", "client", "figure");

    // GET of the parameter list.
    int failures = 0;
    double t = Seconds([&] {
        for (int i = 0; i < kRequests; ++i) {
            std::string reply;
            // The bool adds 0 or 1: a call counts as failed when it returns nonzero or leaves the
            // reply empty.
            failures
                += client.Get("127.0.0.1", service.Port(), config.paramURL, "", reply) != 0 || reply.empty();
        }
    });
    // Example: 300 calls in 1.5 s print 200.0 req/s.
    Row("GET queryParams", "ServiceClient::Get", kRequests / t, "req/s");
    t = Seconds([&] { CurlEach(kCurlProcesses, { "-s", "-o", "/dev/null", getUrl }); });
    Row("GET queryParams", "curl, one process per request", kCurlProcesses / t, "req/s");
    // The config file holds kRequests url/output pairs, so a single curl process runs every
    // transfer and can keep its connection open between them.
    const std::string urls = sandbox.Path("get.curl");
    {
        std::string lines;
        for (int i = 0; i < kRequests; ++i)
            lines += "url = \"" + getUrl + "\"\noutput = /dev/null\n";
        sandbox.WriteFile("get.curl", lines);
    }
    t = Seconds([&] { Curl({ "-s", "-K", urls }); });
    Row("GET queryParams", "curl, one process, reused connection", kRequests / t, "req/s");

    // POST of the device report (one row written per request).
    t = Seconds([&] {
        for (int i = 0; i < kRequests; ++i) {
            std::string reply;
            failures
                += client.Post("127.0.0.1", service.Port(), config.devicestat, postBody, reply, false) != 0
                || reply.empty();
        }
    });
    Row("POST deviceCount", "ServiceClient::Post", kRequests / t, "req/s");
    t = Seconds([&] { CurlEach(kCurlProcesses, { "-s", "-o", "/dev/null", "-d", postBody, postUrl }); });
    Row("POST deviceCount", "curl, one process per request", kCurlProcesses / t, "req/s");

    // Download of a 100 MB file.
    service.AdminPost(
        "/admin/downloads", { { "path", "/bench/big.bin" }, { "size", std::to_string(kDownloadBytes) } });
    // Both clients write to this one file, and each download overwrites the previous one.
    const std::string local = sandbox.Path("big.bin");
    t = Seconds([&] {
        for (int i = 0; i < kDownloads; ++i)
            failures += client.DownloadToFile(base + "/bench/big.bin", local) != 1;
    });
    // Example: 3 downloads in 1.5 s give 300 / 1.5 = 200.0 MB/s.
    Row("download 100 MB", "ServiceClient::DownloadToFile (HEAD+GET)", kDownloads * 100.0 / t, "MB/s");
    t = Seconds([&] {
        for (int i = 0; i < kDownloads; ++i)
            Curl({ "-s", "-o", local, base + "/bench/big.bin" });
    });
    Row("download 100 MB", "curl -o (GET only)", kDownloads * 100.0 / t, "MB/s");

    // Only client calls are counted here; a curl failure shows only as its own stderr line.
    if (failures)
        std::fprintf(stderr, "%d requests failed\n", failures);
    // The exit status is 1 if any client call failed, even though every row has already been
    // printed.
    return failures == 0 ? 0 : 1;
}
