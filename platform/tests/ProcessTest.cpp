// Starting programs, exit codes, arguments, relative names, listing, tools, "open" and ending a process.
#include "SystemTestSupport.h"

#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace systemtest;

namespace {

// Runs a command in a folder and goes back to the previous one.
class ScopedCurrentDir {
public:
    // The current folder is saved before switching so the destructor can restore it. If
    // current_path throws, the constructor never finishes and no destructor runs.
    explicit ScopedCurrentDir(const std::string& folder)
        : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentDir() { std::filesystem::current_path(m_old); }

private:
    // Folder to return to when the object is destroyed.
    std::filesystem::path m_old;
};

} // namespace

TEST(ProcessTest, ExitCodesReachTheParent)
{
    // 255 is the largest status a parent can receive from a child's exit, so the set covers both
    // ends of the range.
    for (int code : { 0, 1, 7, 42, 255 }) {
        ChildProcess child;
        ASSERT_TRUE(child.Start(HelperPath(), { "exit", std::to_string(code) })) << code;
        EXPECT_GT(child.Id(), 0);
        EXPECT_EQ(child.Wait(), code);
        // The process can be reaped only once, so Wait must keep the status and return it again on
        // the second call.
        EXPECT_EQ(child.Wait(), code) << "a second wait answers the same code";
    }
}

TEST(ProcessTest, ArgumentsArriveUnchanged)
{
    testsupport::Sandbox sandbox;
    // Empty argument lists, spaces, empty strings, quotes, backslashes, shell metacharacters and
    // non-ASCII text must all reach the child byte for byte. That shows no shell rewrites the
    // command line.
    const std::vector<std::vector<std::string>> cases = {
        {},
        { "USBKey" },
        { "/S" },
        { "with spaces", "", "  lead and trail  " },
        { "quote\"s", "back\\slash", "$HOME", "*", "证书助手" },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string report = sandbox.Path("args" + std::to_string(i));
        // The helper writes each argument after the report path as a line and then "end", which is
        // why the expected list gains one line.
        std::vector<std::string> arguments { "args", report };
        arguments.insert(arguments.end(), cases[i].begin(), cases[i].end());
        ChildProcess child;
        ASSERT_TRUE(child.Start(HelperPath(), arguments));
        ASSERT_EQ(child.Wait(), 0);
        std::vector<std::string> expected = cases[i];
        expected.push_back("end");
        EXPECT_EQ(WaitForLines(report, expected.size()), expected) << "case " << i;
    }
}

TEST(ProcessTest, RelativeNamesAreTakenFromTheCurrentFolderNotFromPath)
{
    testsupport::Sandbox sandbox;
    const std::string folder = sandbox.MakeDir("programs");
    // A link named Nelvix in the programs folder points at the helper, so the bare name resolves
    // against the current folder.
    std::filesystem::create_symlink(HelperPath(), JoinPath(folder, "Nelvix"));
    ScopedCurrentDir inFolder(folder);

    ChildProcess relative;
    ASSERT_TRUE(relative.Start("Nelvix", { "exit", "3" }));
    EXPECT_EQ(relative.Wait(), 3);

    // "true" lives on PATH, not in the current folder.
    ChildProcess onPath;
    // Start does not search PATH for a bare name, so "true" is not found, the error is ENOENT and
    // the child counts as not started.
    EXPECT_FALSE(onPath.Start("true", {}));
    EXPECT_EQ(onPath.StartError(), ENOENT);
    EXPECT_FALSE(onPath.IsStarted());
}

TEST(ProcessTest, ProgramsThatCannotStartFail)
{
    testsupport::Sandbox sandbox;
    sandbox.WriteFile("plain.txt", "not a program");
    struct Case {
        std::string program;
        int error;
    };
    // A missing file gives ENOENT, while a file that is not executable and a directory both give
    // EACCES.
    const Case cases[] = {
        { sandbox.Path("missing"), ENOENT },
        { sandbox.Path("plain.txt"), EACCES },
        { sandbox.Root(), EACCES },
    };
    for (const Case& c : cases) {
        ChildProcess child;
        EXPECT_FALSE(child.Start(c.program, {})) << c.program;
        EXPECT_EQ(child.StartError(), c.error) << c.program;
        // Wait on a child that never started returns -1.
        EXPECT_EQ(child.Wait(), -1);
    }
    // StartDetached also returns false when the program is missing.
    EXPECT_FALSE(StartDetached(sandbox.Path("missing"), {}));
}

TEST(ProcessTest, StreamsGoToFilesAndTheInputPipeEndsWhenClosed)
{
    testsupport::Sandbox sandbox;
    const std::string out = sandbox.Path("out");
    const std::string err = sandbox.Path("err");
    ChildProcess relay;
    // The streams argument holds whether the child gets an input pipe, then the output file and
    // the error file. The relay writes its argument to the error file and "end" to the output once
    // its input closes.
    ASSERT_TRUE(relay.Start(HelperPath(), { "relay", "to the error output" }, { true, out, err }));
    // A child started later must not hold the pipe open.
    ChildProcess sibling;
    // The sibling is started while the relay's pipe is open. If it inherited the write end,
    // closing the pipe in the parent would not end the relay's input.
    ASSERT_TRUE(sibling.Start(HelperPath(), { "sleep", "30000" }));
    // After 100 ms the relay is still blocked on its input, so WaitFor returns nullopt instead of
    // an exit code.
    EXPECT_EQ(relay.WaitFor(std::chrono::milliseconds(100)), std::nullopt)
        << "waits for the end of its input";
    relay.CloseInput();
    EXPECT_EQ(relay.WaitFor(std::chrono::seconds(10)), 0);
    EXPECT_EQ(ReadWholeFile(out), "end\n");
    EXPECT_EQ(ReadWholeFile(err), "to the error output");
    // Ends the sleeping sibling so it does not outlive the test.
    sibling.Terminate();

    // One name for both streams shares the file; without a pipe the input is empty.
    const std::string both = sandbox.Path("both");
    ChildProcess shared;
    ASSERT_TRUE(shared.Start(HelperPath(), { "relay", "after" }, { false, both, both }));
    EXPECT_EQ(shared.Wait(), 0);
    // Both streams write into one file, so the output's "end" line comes before the text sent to
    // the error stream.
    EXPECT_EQ(ReadWholeFile(both), "end\nafter");

    // A forgotten child reads the end of its input too.
    {
        ChildProcess forgotten;
        // The object is destroyed at the closing brace while the child still runs. The test
        // expects the input pipe to be closed then, so the child sees the end of its input and
        // writes "end".
        ASSERT_TRUE(forgotten.Start(HelperPath(), { "relay", "" }, { true, sandbox.Path("forgotten"), {} }));
    }
    EXPECT_EQ(WaitForLines(sandbox.Path("forgotten"), 1), std::vector<std::string> { "end" });

    // Tools found on PATH take the same streams; a file that cannot be created stops the start.
    ChildProcess tool;
    // StartTool searches PATH, unlike Start. The output file is reused and must hold only the new
    // text, so it is rewritten and not appended to.
    ASSERT_TRUE(tool.StartTool("echo", { "from a tool" }, { false, out, {} }));
    EXPECT_EQ(tool.Wait(), 0);
    EXPECT_EQ(ReadWholeFile(out), "from a tool\n");
    ChildProcess nowhere;
    // The output file cannot be created inside a missing folder, so Start fails and reports
    // ENOENT.
    EXPECT_FALSE(nowhere.Start(HelperPath(), { "exit", "0" }, { false, sandbox.Path("missing/out"), {} }));
    EXPECT_EQ(nowhere.StartError(), ENOENT);
}

TEST(ProcessTest, TimedWaitTerminateAndListing)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start(HelperPath(), { "sleep", "30000" }));
    // A 50 ms timed wait on a long sleep returns nullopt and leaves the child running.
    EXPECT_EQ(child.WaitFor(std::chrono::milliseconds(50)), std::nullopt);
    EXPECT_TRUE(IsProcessAlive(child.Id()));

    // ListProcesses gives each process id with the base name of its executable; both the helper
    // and this test program must appear.
    const std::vector<ProcessEntry> processes = ListProcesses();
    auto found = std::find_if(
        processes.begin(), processes.end(), [&](const ProcessEntry& p) { return p.id == child.Id(); });
    ASSERT_NE(found, processes.end());
    EXPECT_EQ(found->baseName, "platform_test_helper");
    auto self = std::find_if(
        processes.begin(), processes.end(), [](const ProcessEntry& p) { return p.id == CurrentProcessId(); });
    ASSERT_NE(self, processes.end());
    EXPECT_EQ(self->baseName, "platform_system_tests");

    const ProcessId id = child.Id();
    EXPECT_TRUE(child.Terminate());
    // Terminate ends the child by a signal, and Wait reports that as 128 + 9 rather than as a
    // normal exit status.
    EXPECT_EQ(child.Wait(), 128 + 9);
    EXPECT_FALSE(IsProcessAlive(id));
    const std::vector<ProcessEntry> after = ListProcesses();
    // After Wait has reaped the child, a fresh listing must no longer contain its id.
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const ProcessEntry& p) { return p.id == id; }));
}

// The CPU time of a process: this one's follows std::clock within a clock tick or two; a child's is known
// while it lives, grows as it works and is gone once it is reaped.
TEST(ProcessTest, CpuSecondsOfThisProcessAndOfAChild)
{
    const std::optional<double> before = ProcessCpuSeconds(CurrentProcessId());
    const std::clock_t start = std::clock();
    // volatile keeps the loop from being optimized away, so it really burns about a tenth of a
    // second of CPU as std::clock measures it.
    volatile unsigned spin = 0;
    while (std::clock() - start < CLOCKS_PER_SEC / 10)
        spin = spin + 1;
    const double burnt = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const std::optional<double> after = ProcessCpuSeconds(CurrentProcessId());
    ASSERT_TRUE(before && after);
    // The 0.03 s tolerance allows for the clock tick between the two ways of measuring.
    EXPECT_NEAR(*after - *before, burnt, 0.03);

    ChildProcess child;
    ASSERT_TRUE(child.Start(HelperPath(), { "spin", "200", "30000" }));
    const ProcessId id = child.Id();
    // The child's CPU time must be readable right after it starts, even if it is still zero.
    std::optional<double> childSeconds = ProcessCpuSeconds(id);
    ASSERT_TRUE(childSeconds);
    // The child burns 0.2 s of CPU; wait generously for its count to leave zero.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polling stops once the count is above zero, once the child can no longer be read, or after
    // ten seconds; the asserts that follow tell these cases apart.
    while (childSeconds && *childSeconds == 0.0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        childSeconds = ProcessCpuSeconds(id);
    }
    ASSERT_TRUE(childSeconds);
    EXPECT_GT(*childSeconds, 0.0);
    EXPECT_TRUE(child.Terminate());
    child.Wait();
    // A reaped child and the id 0 both give no CPU time.
    EXPECT_EQ(ProcessCpuSeconds(id), std::nullopt);
    EXPECT_EQ(ProcessCpuSeconds(0), std::nullopt);
}

TEST(ProcessTest, DetachedChildrenAreReaped)
{
    ProcessId id = 0;
    {
        // The object leaves scope without a Wait, and the test expects the child to be reaped
        // anyway.
        ChildProcess child;
        ASSERT_TRUE(child.Start(HelperPath(), { "exit", "0" }));
        id = child.Id();
    }
    // Once reaped the identifier leaves /proc; a zombie would stay.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls /proc every 10 ms until the id is gone or the deadline passes.
    while (
        std::filesystem::exists("/proc/" + std::to_string(id)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(id)));
}

TEST(ProcessTest, ExitProcessNowFlushesOutputAndEndsWithTheCode)
{
    // The text the helper writes just before ending with code 9 must be in the captured output, so
    // the output is flushed before the process ends.
    std::optional<ToolResult> result = RunTool(HelperPath(), { "exit", "9", "written before exit" });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitCode, 9);
    EXPECT_EQ(result->output, "written before exit");

    // The fourth argument limits the captured output to 4 bytes, so only "0123" of the ten
    // characters is kept.
    std::optional<ToolResult> cut = RunTool(HelperPath(), { "exit", "0", "0123456789" }, 4);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->output, "0123");
    // A tool that is not found gives nullopt rather than a result with an error code.
    EXPECT_FALSE(RunTool("velmora-no-such-tool", {}));
}

TEST(ProcessTest, ShellOpenRunsProgramsAndHandsOtherTargetsToTheDesktop)
{
    testsupport::Sandbox sandbox;
    const std::string bin = sandbox.MakeDir("bin");
    const std::string seen = sandbox.Path("opened");
    // A fake opener placed first on PATH appends its argument to a file and exits with
    // FAKE_OPEN_CODE, which defaults to 0.
    WriteScript(JoinPath(bin, "xdg-open"), "echo \"$1\" >> '" + seen + "'\nexit ${FAKE_OPEN_CODE:-0}");
    ScopedEnv path("PATH", bin + ":" + EnvironmentValue("PATH").value_or("/usr/bin:/bin"));

    EXPECT_TRUE(ShellOpen("http://127.0.0.1:1/service"));
    sandbox.WriteFile("voucher.pdf", "%PDF");
    EXPECT_TRUE(ShellOpen(sandbox.Path("voucher.pdf")));
    {
        ScopedEnv failing("FAKE_OPEN_CODE", "3");
        // A non-zero exit from the opener makes ShellOpen return false, but the target is still
        // recorded.
        EXPECT_FALSE(ShellOpen("mailto:nobody@127.0.0.1"));
    }
    EXPECT_EQ(WaitForLines(seen, 3),
        (std::vector<std::string> {
            "http://127.0.0.1:1/service", sandbox.Path("voucher.pdf"), "mailto:nobody@127.0.0.1" }));

    // An executable file runs itself, with its parameters.
    const std::string report = sandbox.Path("installer-args");
    // An executable target is started directly with the given parameters.
    EXPECT_TRUE(ShellOpen(HelperPath(), { "args", report, "/S" }));
    EXPECT_EQ(WaitForLines(report, 2), (std::vector<std::string> { "/S", "end" }));
    // Still three lines: the executable was started without the opener.
    EXPECT_EQ(WaitForLines(seen, 3).size(), 3u) << "programs do not go through the desktop handler";
    // ShellOpen refuses an empty target.
    EXPECT_FALSE(ShellOpen(""));
}
