// startup_bench: time from process start to the main window painted, Corvane (against caservice on
// loopback) beside a bare Qt window program, both offscreen, in the same run.
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 10;

struct Figures {
    double median = 0;
    double mean = 0;
};

// Starts `program` kRuns times; each run ends by itself once its window was painted.
Figures TimeRuns(const std::string& program)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        platform::ChildProcess child;
        if (!child.Start(program, {}) || child.Wait() != 0) {
            std::fprintf(stderr, "startup_bench: %s failed\n", program.c_str());
            std::exit(1);
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    Figures figures;
    figures.median = times[times.size() / 2];
    for (double time : times)
        figures.mean += time / static_cast<double>(times.size());
    return figures;
}

} // namespace

int main()
{
    const std::string bin = platform::ProgramDir();
    platform::testsupport::Sandbox sandbox;
    caservice::testsupport::CaServiceProcess service(sandbox.Path("ca"));
    if (!service.Running()) {
        std::fprintf(stderr, "startup_bench: caservice did not start\n");
        return 1;
    }
    // Corvane runs from a program folder of its own, so that its config.ini and log stay in the sandbox.
    namespace fs = std::filesystem;
    const fs::path program = sandbox.MakeDir("program");
    fs::copy_file(fs::path(bin) / "Corvane", program / "Corvane");
    fs::create_directory_symlink(fs::path(bin) / "resources", program / "resources");
    std::ofstream(program / "config.ini")
        << "[Param]\r\nserverName=127.0.0.1\r\nserverPort=" << service.Port() << "\r\n";

    platform::SetEnvironmentValue("QT_QPA_PLATFORM", "offscreen");
    platform::SetEnvironmentValue("VELMORA_QUIT_WHEN_SHOWN", "1");
    const Figures bare = TimeRuns(platform::JoinPath(bin, "bare_window"));
    const Figures corvane = TimeRuns((program / "Corvane").string());
    std::printf("runs each: %d\n", kRuns);
    std::printf("bare Qt window : median %7.1f ms  mean %7.1f ms\n", bare.median, bare.mean);
    std::printf("Corvane        : median %7.1f ms  mean %7.1f ms\n", corvane.median, corvane.mean);
    std::printf("ratio (median) : %.2f\n", corvane.median / bare.median);
    return 0;
}
