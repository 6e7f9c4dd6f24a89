// Registration file text: one "key=value" line each, with "\\" and "\n" escaped in values.
#include "WindowEntry.h"

#include "Paths.h"

#include <cstdlib>
#include <sstream>

namespace platform::window_entry {
namespace {

// Backslashes are doubled as well, so a value holding a backslash then 'n' does not read back as a
// newline.
std::string Escape(const std::string& value)
{
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash takes the next character: 'n' gives a newline and anything else gives
        // itself. A lone trailing backslash is kept as is.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            out += value[i] == 'n' ? '\n' : value[i];
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace

std::string EntryPath(const std::string& id)
{
    return JoinPath(WindowsFolder(), id + ".win");
}

std::string SocketPath(const std::string& id)
{
    return JoinPath(WindowsFolder(), id + ".sock");
}

std::string AlivePath(const std::string& id)
{
    return JoinPath(WindowsFolder(), id + ".alive");
}

std::string Format(const Entry& entry)
{
    // Numbers go in unescaped; class and title are escaped so that a newline in them cannot start
    // a new key line.
    return "pid=" + std::to_string(entry.info.processId) + "\ncreated=" + std::to_string(entry.created)
        + "\nclass=" + Escape(entry.info.className) + "\ntitle=" + Escape(entry.info.title) + "\n";
}

std::optional<Entry> Parse(const std::string& id, const std::string& text)
{
    Entry entry;
    entry.info.handle.id = id;
    bool hasClass = false;
    bool hasTitle = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Lines without '=' are skipped; the value begins after the first '=', so any later '='
        // signs stay in it.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "pid") {
            // A malformed pid reads as 0; when a key repeats, its last value wins.
            entry.info.processId = std::atoi(value.c_str());
        } else if (key == "created") {
            entry.created = std::strtoull(value.c_str(), nullptr, 10);
        } else if (key == "class") {
            entry.info.className = Unescape(value);
            hasClass = true;
        } else if (key == "title") {
            entry.info.title = Unescape(value);
            hasTitle = true;
        }
    }
    // Class and title are required; pid and created default to 0 when absent, and unknown keys are
    // ignored.
    if (!hasClass || !hasTitle)
        return std::nullopt;
    return entry;
}

} // namespace platform::window_entry
