// Reading the process's mount table.
#include "MountTable.h"

#include "platform/FileIo.h"

#include <sstream>

namespace certs {
namespace {

// "\040" and the like stand for the characters that would split a field.
std::string Unescape(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Decodes only a backslash followed by three octal digits with the first in 0..3, so the
        // value fits in a byte. For example, "\040" gives 4*8 = 32. A lone or trailing backslash
        // is copied as is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3'
            && field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.push_back(static_cast<char>(
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            // Skips the three digits; the loop's ++i then moves past the last one.
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

} // namespace

std::set<std::string> MountPointsOfTable(std::string_view table)
{
    std::set<std::string> points;
    std::istringstream lines { std::string(table) };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        // Only the first two whitespace-separated fields are read, and lines with fewer fields are
        // skipped. The set keeps a point that is mounted twice only once.
        if (fields >> device >> mountPoint)
            points.insert(Unescape(mountPoint));
    }
    return points;
}

std::set<std::string> CurrentMountPoints()
{
    // An unreadable table becomes "", which yields an empty set.
    return MountPointsOfTable(platform::ReadWholeFile("/proc/self/mounts").value_or(""));
}

} // namespace certs
