// Processes on posix_spawn, waitpid and /proc.
#include "Process.h"

#include "FileIo.h"
#include "OpenFile.h"
#include "Paths.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Passed to posix_spawn and fexecve so children get this process's environment as it stands at the
// start.
extern char** environ;

namespace platform {
namespace {

// How long ShellOpen waits for the desktop handler to report before it counts as having taken the
// target.
constexpr std::chrono::seconds kHandlerWait { 5 };
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_TRUNC;

// exit(3) gives 3, death by SIGKILL gives 137; any other status gives -1.
int CodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Where a child's standard streams go: a descriptor of ours, a file it opens, or (input) /dev/null and
// (outputs) ours.
struct Redirections {
    int inputFd = -1;
    int outputFd = -1;
    std::string outputFile;
    std::string errorFile;
    int passedFd = -1;
};

// Children start with default signal handling, nothing blocked, no terminal and their streams redirected.
int Spawn(const std::string& program, const std::vector<std::string>& arguments, bool searchPath,
    const Redirections& redirections, ProcessId& pid)
{
    std::vector<char*> argv;
    // The pointers stay valid because `program` and `arguments` outlive the spawn call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // File actions run in the child in the order added, so standard output is set before the
    // error-output dup2 below copies it.
    if (redirections.inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, redirections.inputFd, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (redirections.outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, redirections.outputFd, STDOUT_FILENO);
    else if (!redirections.outputFile.empty())
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, redirections.outputFile.c_str(), kWriteFlags, 0644);
    // The same number on both sides keeps the descriptor open across the start.
    if (redirections.passedFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, redirections.passedFd, redirections.passedFd);
    // Sharing one descriptor keeps a single offset; two separate opens with O_TRUNC would write
    // over each other from offset 0.
    if (!redirections.errorFile.empty() && redirections.errorFile == redirections.outputFile)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else if (!redirections.errorFile.empty())
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, redirections.errorFile.c_str(), kWriteFlags, 0644);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // The empty mask and default handling for every signal undo what this process blocked or
    // handled; SETSID gives a new session without a controlling terminal.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // posix_spawn returns an errno value instead of setting errno; 0 means started.
    int error = searchPath
        ? ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
        : ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error;
}

// In a forked child (async-signal-safe calls only): `path` opened as descriptor `target`.
void RedirectInChild(const char* path, int flags, int target)
{
    // When the open fails the stream stays as inherited; when it already landed on `target`, no
    // dup is needed.
    const int fd = ::open(path, flags, 0644);
    if (fd >= 0 && fd != target) {
        ::dup2(fd, target);
        ::close(fd);
    }
}

void CloseDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Retries on EINTR; any other waitpid failure, such as ECHILD for a child already reaped, answers
// -1.
int WaitBlocking(ProcessId pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return CodeOf(status);
}

void ReapInBackground(ProcessId pid)
{
    // The detached thread blocks on this one pid so the ended child does not linger as a zombie.
    std::thread([pid] { WaitBlocking(pid); }).detach();
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st { };
    // stat follows links; access tests execute permission for the real user.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

ChildProcess::~ChildProcess()
{
    Detach();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, 0))
    , m_input(std::exchange(other.m_input, -1))
    , m_startError(other.m_startError)
    , m_exitCode(std::exchange(other.m_exitCode, std::nullopt))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        Detach();
        m_pid = std::exchange(other.m_pid, 0);
        m_input = std::exchange(other.m_input, -1);
        m_startError = other.m_startError;
        m_exitCode = std::exchange(other.m_exitCode, std::nullopt);
    }
    return *this;
}

bool ChildProcess::Start(
    const std::string& program, const std::vector<std::string>& arguments, const ProcessStreams& streams)
{
    return Launch(program, arguments, false, streams);
}

bool ChildProcess::StartTool(
    const std::string& tool, const std::vector<std::string>& arguments, const ProcessStreams& streams)
{
    return Launch(tool, arguments, true, streams);
}

bool ChildProcess::Launch(const std::string& program, const std::vector<std::string>& arguments,
    bool searchPath, const ProcessStreams& streams)
{
    // A previous child is handed to background reaping and its input pipe closed before the fields
    // are reused.
    Detach();
    int inputFds[2] = { -1, -1 };
    // Both ends are close-on-exec; the child still gets the read end as its input because the dup2
    // action gives the new descriptor no close-on-exec flag.
    if (streams.inputPipe && ::pipe2(inputFds, O_CLOEXEC) != 0) {
        m_startError = errno;
        return false;
    }
    ProcessId pid = 0;
    const int passedFd = streams.passedFile ? streams.passedFile->m_fd : -1;
    m_startError = Spawn(program, arguments, searchPath,
        { inputFds[0], -1, streams.outputFile, streams.errorFile, passedFd }, pid);
    // The parent's read end is closed whatever the outcome; only the child's copy remains.
    CloseDescriptor(inputFds[0]);
    if (m_startError != 0) {
        CloseDescriptor(inputFds[1]);
        return false;
    }
    m_pid = pid;
    // m_input holds the write end, or -1 when no pipe was asked for.
    m_input = inputFds[1];
    return true;
}

bool ChildProcess::StartOpenFile(const OpenFile& program, const std::string& name,
    const std::vector<std::string>& arguments, const ProcessStreams& streams)
{
    Detach();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string& outputFile = streams.outputFile;
    const std::string& errorFile = streams.errorFile;
    int errorPipe[2];
    if (!program.IsOpen() || ::pipe2(errorPipe, O_CLOEXEC) != 0) {
        // A closed program file is reported as EBADF.
        m_startError = program.IsOpen() ? errno : EBADF;
        return false;
    }
    // The child must not run this process's signal handlers before it has reset them.
    sigset_t all;
    sigset_t previous;
    // All signals stay blocked across fork until the child has reset every handler.
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const ProcessId pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        struct sigaction defaults { };
        defaults.sa_handler = SIG_DFL;
        // Every signal number is reset to its default before the mask is cleared below; the calls
        // for SIGKILL and SIGSTOP simply fail.
        for (int signal = 1; signal < NSIG; ++signal)
            ::sigaction(signal, &defaults, nullptr);
        RedirectInChild("/dev/null", O_RDONLY, STDIN_FILENO);
        if (!outputFile.empty())
            RedirectInChild(outputFile.c_str(), kWriteFlags, STDOUT_FILENO);
        if (!errorFile.empty() && errorFile == outputFile)
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
        else if (!errorFile.empty())
            RedirectInChild(errorFile.c_str(), kWriteFlags, STDERR_FILENO);
        // A script's interpreter reads the script through /dev/fd/N.
        ::fcntl(program.m_fd, F_SETFD, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::fexecve(program.m_fd, argv.data(), environ);
        // On exec failure the errno goes through the pipe and _exit(127) ends the child without
        // running this process's exit handlers.
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(errorPipe[1], &error, sizeof error);
        ::_exit(127);
    }
    // Saved before pthread_sigmask can change errno.
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(errorPipe[1]);
    if (pid < 0) {
        ::close(errorPipe[0]);
        m_startError = forkError;
        return false;
    }
    // A successful exec closes the child's close-on-exec write end and the read returns 0; a whole
    // int read means exec failed, and the child is reaped before the error is reported.
    int childError = 0;
    ssize_t n;
    do
        n = ::read(errorPipe[0], &childError, sizeof childError);
    while (n < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    if (n == static_cast<ssize_t>(sizeof childError)) {
        WaitBlocking(pid);
        m_startError = childError;
        return false;
    }
    m_pid = pid;
    m_startError = 0;
    return true;
}

int ChildProcess::Wait()
{
    if (!m_exitCode && m_pid > 0)
        m_exitCode = WaitBlocking(m_pid);
    return m_exitCode.value_or(-1);
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds timeout)
{
    // Never started answers -1; a code already collected is answered again without waiting.
    if (m_exitCode || m_pid <= 0)
        return m_pid > 0 ? m_exitCode : std::optional<int>(-1);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // Polls every 5 ms until the deadline; a timeout of 0 checks once.
        ProcessId done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            return m_exitCode = CodeOf(status);
        // A waitpid failure other than EINTR is stored as -1, so later calls answer -1 as well.
        if (done < 0 && errno != EINTR)
            return m_exitCode = -1;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ChildProcess::Terminate()
{
    // Refused once the code is collected, since the child is then already reaped and its pid may
    // have been reused.
    return m_pid > 0 && !m_exitCode && ::kill(m_pid, SIGKILL) == 0;
}

void ChildProcess::CloseInput()
{
    CloseDescriptor(m_input);
}

void ChildProcess::Detach()
{
    CloseInput();
    // Only a child whose code was not collected goes to the background reaper; a reaped pid cannot
    // be waited for again.
    if (m_pid > 0 && !m_exitCode)
        ReapInBackground(m_pid);
    m_pid = 0;
    m_exitCode.reset();
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    // The local object's destructor calls Detach, which hands the child to background reaping.
    ChildProcess child;
    return child.Start(program, arguments);
}

std::optional<ToolResult> RunTool(
    const std::string& tool, const std::vector<std::string>& arguments, std::size_t maxOutput)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    ProcessId pid = 0;
    // No input pipe, standard output into the pipe's write end, error output to /dev/null; the
    // parent closes its write end at once so the read sees the end when the tool exits.
    int error = Spawn(tool, arguments, true, { -1, pipeFds[1], {}, "/dev/null" }, pid);
    ::close(pipeFds[1]);
    if (error != 0) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    ToolResult result;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Keep reading past the limit so that the tool never blocks on a full pipe.
        std::size_t room = maxOutput - std::min(maxOutput, result.output.size());
        result.output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    ::close(pipeFds[0]);
    result.exitCode = WaitBlocking(pid);
    return result;
}

std::vector<ProcessEntry> ListProcesses()
{
    std::vector<ProcessEntry> entries;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return entries;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        long id = std::strtol(entry->d_name, &end, 10);
        // Only entries whose whole name is a positive number are processes; "self" and "1a" are
        // skipped.
        if (end == entry->d_name || *end != '\0' || id <= 0)
            continue;
        std::error_code ec;
        auto target = std::filesystem::read_symlink("/proc/" + std::string(entry->d_name) + "/exe", ec);
        std::string name = ec ? std::string("<unknown>") : BaseName(target.string());
        constexpr std::string_view kDeleted = " (deleted)";
        // The kernel appends " (deleted)" to the link of a program whose file was removed; the
        // suffix is cut, but a name of exactly that text is kept.
        if (name.size() > kDeleted.size() && name.ends_with(kDeleted))
            name.resize(name.size() - kDeleted.size());
        entries.push_back({ static_cast<ProcessId>(id), name });
    }
    ::closedir(proc);
    return entries;
}

bool IsProcessAlive(ProcessId id)
{
    // EPERM means the process exists but belongs to another user; ids of 0 or below never reach
    // kill, which would treat them as process groups.
    return id > 0 && (::kill(id, 0) == 0 || errno == EPERM);
}

bool KeepFromChildren(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFD);
    return flags >= 0 && ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) == 0;
}

ProcessId CurrentProcessId()
{
    return ::getpid();
}

std::optional<double> ProcessCpuSeconds(ProcessId id)
{
    // /proc/<id>/stat: "pid (name) state ..."; the name may hold blanks and parentheses, so the fields are
    // counted from the last ')'. User and system time are the 14th and 15th fields, in clock ticks.
    const std::optional<std::string> stat
        = id > 0 ? ReadWholeFile("/proc/" + std::to_string(id) + "/stat") : std::nullopt;
    const std::size_t nameEnd = stat ? stat->rfind(')') : std::string::npos;
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat->substr(nameEnd + 1));
    std::string skipped;
    // Skips fields 3 to 13, eleven tokens, so the next two reads are fields 14 and 15.
    for (int field = 3; field < 14 && fields >> skipped; ++field) { }
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system))
        return std::nullopt;
    // E.g. 250 user and 50 system ticks at 100 ticks per second give 3.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool ShellOpen(const std::string& target, const std::vector<std::string>& arguments)
{
    if (target.empty())
        return false;
    // Only an executable regular file receives `arguments`; xdg-open gets the target alone.
    if (IsExecutableFile(target))
        return StartDetached(target, arguments);
    ChildProcess handler;
    if (!handler.StartTool("xdg-open", { target }))
        return false;
    // A handler still running after the wait has taken the target and stays in the foreground.
    std::optional<int> code = handler.WaitFor(kHandlerWait);
    // A handler still running when the wait ends counts as success; leaving scope then detaches
    // it.
    return !code || *code == 0;
}

void ExitProcessNow(int code)
{
    // std::_Exit does not flush stdio buffers, so every stream is flushed first.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace platform
