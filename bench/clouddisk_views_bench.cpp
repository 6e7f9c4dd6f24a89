// Timed harness: 64 MiB in 5 files uploaded by the file area's engine to caservice on loopback, once with
// no view and once with the upload and download lists open and redrawing, alternately, both figures printed.
#include "bench/BenchStats.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/ServiceClientPoster.h"
#include "clouddisk/TransferClock.h"
#include "clouddisk/TransferDb.h"
#include "clouddisk/TransferEngine.h"
#include "clouddisk/tests/TestFiles.h"
#include "clouddisk/ui/YPFileDownListDlg.h"
#include "clouddisk/ui/YPFileUpListDlg.h"
#include "config/ParamConfig.h"
#include "framework/Resources.h"
#include "net/ServiceClient.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace clouddisk;
using Clock = std::chrono::steady_clock;

namespace {

// Each of the kFiles files gets kTotal / kFiles bytes, but the rate divides kTotal by the time.
constexpr std::size_t kTotal = 64u << 20;
constexpr int kFiles = 5;
// This is used when no argument is given. An argument that std::atoi cannot read gives 0, which
// std::max lifts to one round.
constexpr int kDefaultRounds = 4;
constexpr const char* kMobile = "13800138000";

// One upload of the 64 MiB, in MiB per second; 0 when the set-up failed.
double Round(bool withViews)
{
    // Every round gets a fresh sandbox and its own caservice process, so no round sees another's
    // stored files.
    platform::testsupport::Sandbox sandbox;
    caservice::testsupport::CaServiceProcess server(sandbox.Path("caservice"));
    if (!server.Running()) {
        std::fprintf(stderr, "caservice did not start\n");
        return 0;
    }
    ParamConfig config = DefaultParamConfig();
    config.serverName = "127.0.0.1";
    config.serverPort = std::to_string(server.Port());
    {
        net::ServiceClient client(config);
        ServiceClientPoster poster(client);
        CloudFileList files;
        CloudService cloud(config, poster, files);
        const std::string password
            = server.AdminGetJson("/admin/cloud/account", { { "mobile", kMobile } })["password"].asString();
        if (cloud.LoginWithPassword(kMobile, password) != 1) {
            std::fprintf(stderr, "the demo account did not log in\n");
            return 0;
        }
    }
    // The engine works on these process-wide objects. They are opened and set here, then cleared
    // again at the end of the round, so the next round starts from a closed database and a
    // logged-out state.
    ProcessTransferDb().OpenTransferDb(sandbox.Path("ypdata.db"));
    ProcessLogin().SetCurrentMobile(kMobile);
    ProcessLogin().loggedIn = true;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "bench" + std::to_string(i) + ".bin";
        sandbox.WriteFile(name, testfiles::Pattern(kTotal / kFiles, i));
        paths.push_back(sandbox.Path(name));
    }

    double rate = 0;
    {
        TransferEngine engine(config, ProcessLogin(), ProcessFileList(), ProcessTransferDb());
        // The round ends once this count reaches kFiles, one increment per completed upload.
        std::atomic<int> completed { 0 };
        engine.SetUploadCompleted([&] { ++completed; });
        engine.Start();
        // Both dialogs share this one clock.
        SteadyTransferClock viewClock;
        // The dialogs are declared after the engine, so they are destroyed before it when the
        // block ends.
        std::unique_ptr<CYPFileUpListDlg> uploads;
        std::unique_ptr<CYPFileDownListDlg> downloads;
        if (withViews) {
            uploads = std::make_unique<CYPFileUpListDlg>(nullptr, engine.Uploads(), viewClock);
            downloads = std::make_unique<CYPFileDownListDlg>(nullptr, engine.Downloads(), viewClock);
            uploads->show();
            downloads->show();
        }
        // Timing starts after the engine has started and the views are shown, so only the queued
        // uploads and the redraws they cause are timed.
        const Clock::time_point start = Clock::now();
        for (const std::string& path : paths)
            engine.Queue().QueueUpload(path);
        // Both runs turn the event loop the same way; only the views give it work.
        while (completed < kFiles)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // The rate is taken inside the block, before the views and the engine are destroyed, so
        // their teardown is not timed.
        rate = static_cast<double>(kTotal) / (1 << 20)
            / std::chrono::duration<double>(Clock::now() - start).count();
    }
    ProcessLogin().loggedIn = false;
    ProcessTransferDb().CloseTransferDb();
    return rate;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen drawing is used unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    framework::OverrideResourceDir(platform::JoinPath(platform::ProgramDir(), "resources"));
    std::vector<double> without;
    std::vector<double> with;
    // An optional argument: the number of rounds.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    for (int round = 0; round < rounds; ++round) {
        // The second upload of a round finds the first one's files still being written back: alternate the
        // order.
        if (round % 2 == 0) {
            without.push_back(Round(false));
            with.push_back(Round(true));
        } else {
            with.push_back(Round(true));
            without.push_back(Round(false));
        }
        std::printf("round %d: no view %.1f MiB/s, both views open %.1f MiB/s\n", round + 1, without.back(),
            with.back());
    }
    // With the default four rounds, the median is the mean of the middle two rounds.
    const double a = bench::Median(without);
    const double b = bench::Median(with);
    // For example, a = 100 and b = 90 gives −10.0%. The a > 0 guard covers a median of 0 from
    // failed rounds.
    std::printf("64 MiB in %d files, median of %d: no view %.1f MiB/s, upload and download lists open and "
                "redrawing %.1f MiB/s (%+.1f%%)\n",
        kFiles, rounds, a, b, a > 0 ? 100 * (b - a) / a : 0.0);
    return 0;
}
