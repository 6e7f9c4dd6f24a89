// startup_bench: time from process start to the main window painted, Corvane (against caservice on
// loopback) beside a bare Qt window program, all offscreen, in the same run. A third program, the floor,
// shows what the start costs before any of Corvane's own work: the start-up check's requests, then one
// line of the title. The programs end at once after their first paint, so that their shut-down is not
// timed.
#include "bench/BenchStats.h"
#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Odd, so that the median is one run; the two programs alternate, so that a busy moment of the machine
// falls on both alike.
constexpr int kRuns = 21;
// A program that has not painted by then is stuck (a question shown offscreen, say).
constexpr std::chrono::seconds kRunLimit { 30 };

struct Program {
    const char* name;
    std::string path;
    std::vector<std::string> arguments;
    std::vector<double> times;
};

// One start of `program`, which ends by itself once its window was painted; milliseconds, or nullopt when
// it failed or had to be ended.
std::optional<double> TimeOneRun(const Program& program, const std::string& outputFile)
{
    const auto start = std::chrono::steady_clock::now();
    platform::ChildProcess child;
    if (!child.Start(program.path, program.arguments, { false, outputFile, outputFile, nullptr })) {
        std::fprintf(stderr, "startup_bench: %s did not start\n", program.name);
        return std::nullopt;
    }
    const std::optional<int> code = child.WaitFor(kRunLimit);
    if (code != 0) {
        if (!code) {
            child.Terminate();
            child.Wait();
        }
        // The sandbox goes at the end, so its output is shown here.
        std::fprintf(stderr, "startup_bench: %s %s; its output:\n%s\n", program.name,
            code ? "failed" : "did not end in time",
            platform::ReadWholeFile(outputFile).value_or(std::string()).c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    const std::string bin = platform::ProgramDir();
    platform::testsupport::Sandbox sandbox;
    // The runtime folder is a memory file system in a desktop session (where the window registry lives);
    // closed to others, as Qt wants it.
    namespace fs = std::filesystem;
    const std::string runtime = platform::DirExists("/dev/shm")
        ? "/dev/shm/" + platform::BaseName(sandbox.Root())
        : sandbox.Path("runtime");
    if (!platform::MakePrivateDir(runtime)) {
        std::fprintf(stderr, "startup_bench: cannot make the runtime folder %s\n", runtime.c_str());
        return 1;
    }
    platform::SetEnvironmentValue("XDG_RUNTIME_DIR", runtime);
    struct RemoveAtEnd {
        fs::path folder;
        ~RemoveAtEnd()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } removeRuntime { runtime };
    caservice::testsupport::CaServiceProcess service(sandbox.Path("ca"));
    if (!service.Running()) {
        std::fprintf(stderr, "startup_bench: caservice did not start\n");
        return 1;
    }
    // Corvane runs from a program folder of its own, so that its config.ini and log stay in the sandbox.
    const fs::path folder = sandbox.MakeDir("program");
    fs::copy_file(fs::path(bin) / "Corvane", folder / "Corvane");
    fs::create_directory_symlink(fs::path(bin) / "resources", folder / "resources");
    std::ofstream(folder / "config.ini")
        << "[Param]\r\nserverName=127.0.0.1\r\nserverPort=" << service.Port() << "\r\n";

    platform::SetEnvironmentValue("QT_QPA_PLATFORM", "offscreen");
    platform::SetEnvironmentValue("VELMORA_QUIT_WHEN_SHOWN", "1");
    const std::string output = sandbox.Path("output.txt");
    Program programs[] = { { "bare_window", platform::JoinPath(bin, "bare_window"), {}, {} },
        { "floor_window", platform::JoinPath(bin, "floor_window"), { std::to_string(service.Port()) }, {} },
        { "Corvane", (folder / "Corvane").string(), {}, {} } };
    // One start each first, not counted: it fills the file cache and makes Corvane's files.
    for (const Program& program : programs)
        if (!TimeOneRun(program, output))
            return 1;
    for (int run = 0; run < kRuns; ++run) {
        for (Program& program : programs) {
            const std::optional<double> time = TimeOneRun(program, output);
            if (!time)
                return 1;
            program.times.push_back(*time);
        }
    }
    const Program& bare = programs[0];
    const Program& floorWindow = programs[1];
    const Program& corvane = programs[2];
    std::printf("runs each: %d, alternating\n", kRuns);
    std::printf("bare Qt window : median %7.1f ms  mean %7.1f ms\n", bench::Median(bare.times),
        bench::Mean(bare.times));
    std::printf("floor          : median %7.1f ms  mean %7.1f ms  (%.2f of the bare window; the start-up "
                "check's requests and the title, nothing else)\n",
        bench::Median(floorWindow.times), bench::Mean(floorWindow.times),
        bench::Median(floorWindow.times) / bench::Median(bare.times));
    std::printf("Corvane        : median %7.1f ms  mean %7.1f ms\n", bench::Median(corvane.times),
        bench::Mean(corvane.times));
    std::printf("ratio startup %.2f\n", bench::Median(corvane.times) / bench::Median(bare.times));
    return 0;
}
