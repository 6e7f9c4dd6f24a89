// corvane.log: one open-append-close per line under a process-wide lock.
#include "Log.h"

#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstdio>
#include <mutex>
#include <string>

std::string LogFilePath()
{
    const std::string folder = platform::ProgramDataDir();
    // An empty path means "no log", and WriteLog then returns 0 without writing.
    return folder.empty() ? std::string() : platform::JoinPath(folder, "corvane.log");
}

int WriteLog(const char* message)
{
    // A function-local static, so one lock serves every thread. The time stamp is formatted
    // outside the lock, and only the append is serialized.
    static std::mutex lineMutex;
    const std::string path = LogFilePath();
    if (path.empty())
        return 0;
    const platform::LocalTime now = platform::NowLocal();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", now.year, now.month, now.day,
        now.hour, now.minute, now.second);
    std::string line = stamp;
    // A null message still writes a line holding only the time stamp.
    line += message != nullptr ? message : "";
    line += "\r\n";
    std::lock_guard lock(lineMutex);
    platform::AppendToFile(path, line);
    // Returns 1 even if the append fails, because AppendToFile's result is ignored.
    return 1;
}
