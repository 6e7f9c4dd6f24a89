// Processes: start with arguments, wait for the exit code, list running programs, "open", end this process.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class OpenFile;
using ProcessId = int;

// Where a started program's standard streams go. By default its input is /dev/null and its output and
// error output are this process's.
struct ProcessStreams {
    // Standard input is a pipe held by the ChildProcess: the program reads the end of its input once
    // CloseInput is called, the child is forgotten or this process ends.
    bool inputPipe = false;
    // Standard output into this file, created or emptied; empty: this process's output.
    std::string outputFile;
    // Error output into this file; the same name as outputFile shares that file (as 2>&1 does).
    std::string errorFile;
    // A file the program finds open under its OpenFile::PassedPath() (the one descriptor it inherits).
    const OpenFile* passedFile = nullptr;
};

// A started program. Started without a terminal (own session, standard streams as ProcessStreams says);
// other descriptors of this process are not inherited. A child that nobody waits for is reaped in the
// background.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // `program` is a path, or a name taken relative to the current folder (never searched on PATH).
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
        const ProcessStreams& streams = {});
    // Starts a system tool found on PATH.
    bool StartTool(const std::string& tool, const std::vector<std::string>& arguments,
        const ProcessStreams& streams = {});
    // Starts exactly the program file open in `program` (fexecve), whatever its name points to by now;
    // `name` is the program's argv[0]. The file must no longer be open for writing. Of `streams`, the output
    // files are followed (the input is /dev/null).
    bool StartOpenFile(const OpenFile& program, const std::string& name,
        const std::vector<std::string>& arguments, const ProcessStreams& streams = {});
    bool IsStarted() const { return m_pid > 0; }
    ProcessId Id() const { return m_pid; }
    // errno of a failed start (ENOENT for a missing program, EACCES when it is not executable).
    int StartError() const { return m_startError; }

    // Waits for the end: the exit code, or 128 + the signal number when a signal ended it; -1 when not
    // started. A second call answers the same code.
    int Wait();
    // As Wait, but gives up after `timeout` (nullopt while the program still runs).
    std::optional<int> WaitFor(std::chrono::milliseconds timeout);
    // Ends the child at once (as a crash would); its exit code is then 128 + 9.
    bool Terminate();
    // Closes the input pipe: the child reads the end of its input.
    void CloseInput();
    // Forgets the child (closing its input pipe); it is reaped in the background when it ends.
    void Detach();

private:
    bool Launch(const std::string& program, const std::vector<std::string>& arguments, bool searchPath,
        const ProcessStreams& streams);

    ProcessId m_pid = 0;
    int m_input = -1;
    int m_startError = 0;
    std::optional<int> m_exitCode;
};

// Starts a program and forgets it (Start then Detach); true when it was started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

// Runs a system tool found on PATH, waits for it and keeps at most `maxOutput` bytes of its standard
// output (its error output is discarded); nullopt when the tool cannot be started.
struct ToolResult {
    int exitCode = -1;
    std::string output;
};
std::optional<ToolResult> RunTool(
    const std::string& tool, const std::vector<std::string>& arguments, std::size_t maxOutput = 1 << 20);

struct ProcessEntry {
    ProcessId id = 0;
    // Base name of the program file; "<unknown>" when it cannot be read (another user's process).
    std::string baseName;
};
std::vector<ProcessEntry> ListProcesses();
bool IsProcessAlive(ProcessId id);
// Keeps a descriptor that a library opened (a socket) out of started programs, as this process's own are.
bool KeepFromChildren(int descriptor);
ProcessId CurrentProcessId();
// CPU time, user and system, that all threads of a process have used so far; nothing when it is gone.
std::optional<double> ProcessCpuSeconds(ProcessId id);

// The shell's "open" verb: an executable file runs directly with `arguments`; any other target (an address,
// a document) goes to the desktop's default handler (xdg-open). True when the program or the handler
// started and, for a handler that ends within a few seconds, reported success.
bool ShellOpen(const std::string& target, const std::vector<std::string>& arguments = {});

// Ends this process at once with `code` (standard streams are flushed; no destructors run).
[[noreturn]] void ExitProcessNow(int code);

} // namespace platform
