// The second process of the system tests: holds named locks, owns a window, reports what it received.
#include "platform/FileIo.h"
#include "platform/NamedMutex.h"
#include "platform/NamedSemaphore.h"
#include "platform/Process.h"
#include "platform/RobustMutex.h"
#include "platform/WindowRegistration.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Message that ends the "window" command.
constexpr std::uint32_t kQuitMessage = 0x0012;

void Report(const std::string& file, const std::string& line)
{
    AppendToFile(file, line + "\n");
}

void SleepMs(const char* text)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(text)));
}

// Keeps the processor busy until this process has used the given milliseconds of CPU time.
void SpinMs(const char* text)
{
    const std::clock_t start = std::clock();
    const std::clock_t ticks = static_cast<std::clock_t>(std::atol(text)) * CLOCKS_PER_SEC / 1000;
    volatile unsigned spin = 0;
    while (std::clock() - start < ticks)
        spin = spin + 1;
}

int OwnWindow(const std::string& className, const std::string& title, const std::string& report)
{
    std::mutex mutex;
    std::condition_variable quit;
    bool done = false;
    WindowRegistration window;
    const bool registered = window.Register(className, title, [&](const WindowEvent& event) {
        switch (event.kind) {
        case WindowEvent::Kind::Message:
            Report(report,
                "message " + std::to_string(event.message) + " " + std::to_string(event.wParam) + " "
                    + std::to_string(event.lParam));
            break;
        case WindowEvent::Kind::Show:
            Report(report, "show " + std::to_string(event.showCommand));
            break;
        case WindowEvent::Kind::Foreground:
            Report(report, "foreground");
            break;
        }
        if (event.kind == WindowEvent::Kind::Message && event.message == kQuitMessage) {
            std::lock_guard guard(mutex);
            done = true;
            quit.notify_one();
        }
    });
    if (!registered)
        return 2;
    std::unique_lock lock(mutex);
    quit.wait(lock, [&] { return done; });
    return 0;
}

const char* LockResultText(RobustMutex::LockResult result)
{
    switch (result) {
    case RobustMutex::LockResult::LOCKED:
        return "locked";
    case RobustMutex::LockResult::RECOVERED:
        return "recovered";
    case RobustMutex::LockResult::TIMED_OUT:
        return "timedout";
    case RobustMutex::LockResult::FAILED:
        break;
    }
    return "failed";
}

// Adds one to the number in `file` `rounds` times, each a read, a pause and a write under the mutex.
int CountUnderMutex(const std::string& name, const std::string& file, int rounds)
{
    RobustMutex mutex;
    if (!mutex.Open(name))
        return 2;
    for (int round = 0; round < rounds; ++round) {
        const RobustMutex::LockResult result = mutex.Lock(std::chrono::seconds(30));
        if (result != RobustMutex::LockResult::LOCKED && result != RobustMutex::LockResult::RECOVERED)
            return 3;
        long count = 0;
        std::ifstream(file) >> count;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::ofstream(file, std::ios::trunc) << count + 1;
        mutex.Unlock();
    }
    return 0;
}

} // namespace

// Commands:
//   exit <code> [stdout text]           prints the text (unflushed) and ends with the code
//   args <file> [arguments...]           writes each argument on a line of its own, then "end"
//   sleep <ms>
//   spin <cpu ms> <sleep ms>             burns the CPU time, then sleeps
//   relay <text>                         copies its input to its output until the input ends, then writes
//                                        "end" on its output and the text to its error output
//   mutex <name> <report> <ms>           creates the mutex, reports "owned" or "existed", sleeps
//   semaphore <name> <report> <wait ms> <hold ms>
//                                        opens (1, 1), waits, reports "existed=<0|1> <result>", holds
//   robustmutex <name> <report> <wait ms> <hold ms>
//                                        opens, locks, reports "existed=<0|1> <result>", holds, unlocks
//   robustcount <name> <file> <rounds>   adds one to the number in the file per round, under the mutex
//   window <class> <title> <report>      registers a window and reports its events until message 0x12
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? std::string() : args[0];
    if (command == "exit" && args.size() >= 2) {
        if (args.size() >= 3)
            std::fputs(args[2].c_str(), stdout);
        ExitProcessNow(std::atoi(args[1].c_str()));
    }
    if (command == "args" && args.size() >= 2) {
        std::string text;
        for (std::size_t i = 2; i < args.size(); ++i)
            text += args[i] + "\n";
        AppendToFile(args[1], text + "end\n");
        return 0;
    }
    if (command == "sleep" && args.size() == 2) {
        SleepMs(args[1].c_str());
        return 0;
    }
    if (command == "spin" && args.size() == 3) {
        SpinMs(args[1].c_str());
        SleepMs(args[2].c_str());
        return 0;
    }
    if (command == "relay" && args.size() == 2) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
            std::fwrite(buffer, 1, n, stdout);
        std::fputs("end\n", stdout);
        std::fflush(stdout);
        std::fputs(args[1].c_str(), stderr);
        return 0;
    }
    if (command == "mutex" && args.size() == 4) {
        NamedMutex mutex;
        if (!mutex.Create(args[1]))
            return 2;
        Report(args[2], mutex.IsOwned() ? "owned" : "existed");
        SleepMs(args[3].c_str());
        return 0;
    }
    if (command == "semaphore" && args.size() == 5) {
        NamedSemaphore semaphore;
        if (!semaphore.Open(args[1], 1, 1))
            return 2;
        const auto result = semaphore.Wait(std::chrono::milliseconds(std::atol(args[3].c_str())));
        const char* text = result == NamedSemaphore::WaitResult::Signaled ? "signaled"
            : result == NamedSemaphore::WaitResult::TimedOut              ? "timedout"
                                                                          : "failed";
        Report(args[2], std::string("existed=") + (semaphore.Existed() ? "1 " : "0 ") + text);
        SleepMs(args[4].c_str());
        return 0;
    }
    if (command == "robustmutex" && args.size() == 5) {
        RobustMutex mutex;
        if (!mutex.Open(args[1]))
            return 2;
        const auto result = mutex.Lock(std::chrono::milliseconds(std::atol(args[3].c_str())));
        Report(args[2], std::string("existed=") + (mutex.Existed() ? "1 " : "0 ") + LockResultText(result));
        SleepMs(args[4].c_str());
        mutex.Unlock();
        return 0;
    }
    if (command == "robustcount" && args.size() == 4)
        return CountUnderMutex(args[1], args[2], std::atoi(args[3].c_str()));
    if (command == "window" && args.size() == 4)
        return OwnWindow(args[1], args[2], args[3]);
    std::fprintf(stderr, "platform_test_helper: unknown command\n");
    return 100;
}
