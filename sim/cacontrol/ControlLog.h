// The control's own log, set up by SetLogParam: a file in the control's log folder and a level.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace cacontrol {

enum class LogLevel { OFF = 0, ERRORS = 1, CALLS = 2 };

class ControlLog {
public:
    explicit ControlLog(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    // The path is reduced to its last name (the log stays in the log folder); the level is "0" to "2".
    bool Configure(std::string_view path, std::string_view level);
    // Appends "YYYY-MM-DD hh:mm:ss <line>" when the level allows it. Lines never carry secrets.
    void Write(LogLevel level, std::string_view line);
    std::string FilePath() const;

private:
    std::string m_folder;
    mutable std::mutex m_mutex;
    std::string m_name = "cacontrol.log";
    LogLevel m_level = LogLevel::OFF;
};

} // namespace cacontrol
