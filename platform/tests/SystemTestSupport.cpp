// Helper program path, report polling, scripts and scoped environment variables.
#include "SystemTestSupport.h"

#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <atomic>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace systemtest {

std::string HelperPath()
{
    // The helper is looked up beside the running test program, so both must be built into one
    // folder.
    return platform::JoinPath(platform::ProgramDir(), "platform_test_helper");
}

std::string UniqueName(const std::string& stem)
{
    static std::atomic<unsigned> serial { 0 };
    // The process id separates concurrent runs and the atomic counter separates names within a
    // run, across threads too; for example, stem "Victim" in process 4242 gives "Victim-4242-0",
    // then "Victim-4242-1".
    return stem + "-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(serial++);
}

std::vector<std::string> WaitForLines(
    const std::string& file, std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<std::string> lines;
    for (;;) {
        // Each pass rereads the whole file and starts the list afresh, so no line is counted
        // twice; a file that does not exist yet reads as empty.
        lines.clear();
        std::istringstream text(platform::ReadWholeFile(file).value_or(""));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        // The function returns as soon as enough lines are there, or at the deadline with whatever
        // has been read.
        if (lines.size() >= count || std::chrono::steady_clock::now() >= deadline)
            return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void WriteScript(const std::string& path, const std::string& body)
{
    // The body is wrapped with a /bin/sh line and a closing newline, and the file is then given
    // the executable mode.
    platform::ReplaceFileAtomically(path, "#!/bin/sh\n" + body + "\n", 0755);
    ::chmod(path.c_str(), 0755);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value)
    : m_name(name)
    , m_old(platform::EnvironmentValue(name))
{
    platform::SetEnvironmentValue(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        platform::SetEnvironmentValue(m_name, *m_old);
    else
        platform::UnsetEnvironmentValue(m_name);
}

} // namespace systemtest
