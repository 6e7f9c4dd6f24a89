// Log lines appended to one file in the log folder.
#include "ControlLog.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstdio>

namespace cacontrol {
namespace {

// Longest last path component accepted as a log file name; anything longer makes LogName return
// empty and Configure fail.
constexpr std::size_t kMaxName = 64;

// The last component of a path written with either slash; empty when it is not a usable name.
std::string LogName(std::string_view path)
{
    // Both separators are searched, so "C:\logs\a.log" and "/tmp/a.log" both reduce to "a.log"; a
    // path ending in a slash leaves an empty name, which is refused below.
    std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Joined to the log folder, "." or ".." would name the folder itself or its parent rather than
    // a file inside it.
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxName)
        return {};
    // Control characters and ':' are refused, so "a:b.log" gives an empty name.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == ':')
            return {};
    return std::string(name);
}

} // namespace

// The level is checked before the name, and the fields change only when both are valid, so a
// failed call keeps the previous name and level.
bool ControlLog::Configure(std::string_view path, std::string_view level)
{
    if (level.size() != 1 || level[0] < '0' || level[0] > '2')
        return false;
    // An empty path selects the default name instead of failing.
    std::string name = path.empty() ? std::string("cacontrol.log") : LogName(path);
    if (name.empty())
        return false;
    std::lock_guard lock(m_mutex);
    m_name = std::move(name);
    m_level = static_cast<LogLevel>(level[0] - '0');
    return true;
}

void ControlLog::Write(LogLevel level, std::string_view line)
{
    std::lock_guard lock(m_mutex);
    // Levels are ordered OFF < ERRORS < CALLS: at ERRORS (1) a CALLS (2) line is dropped, at CALLS
    // both kinds are written, and OFF drops every line.
    if (m_level == LogLevel::OFF || static_cast<int>(level) > static_cast<int>(m_level))
        return;
    platform::LocalTime now = platform::NowLocal();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", now.year, now.month, now.day,
        now.hour, now.minute, now.second);
    // The folder is created before each append, so a log folder removed while running is made
    // again.
    platform::MakeDirs(m_folder);
    platform::AppendToFile(
        platform::JoinPath(m_folder, m_name), std::string(stamp) + std::string(line) + "\n", 0600);
}

std::string ControlLog::FilePath() const
{
    std::lock_guard lock(m_mutex);
    return platform::JoinPath(m_folder, m_name);
}

} // namespace cacontrol
