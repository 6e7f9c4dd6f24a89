// DownloadLocation: the download folder remembered in config.ini, its free space and the texts the
// download location dialog shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clouddisk {

class DownloadLocation {
public:
    static constexpr const char* kSection = "YPParam";
    static constexpr const char* kKey = "defaultPath";
    // Stored when no folder is remembered; a missing key reads as this too.
    static constexpr const char* kNone = "Error";
    static constexpr const char* kBuiltinFolder = "D:\\CADownloads";

    // `configFile`: config.ini beside the program.
    explicit DownloadLocation(std::string configFile);

    // The remembered folder, or the built-in one when none is; `remembered` tells which.
    std::string DefaultFolder(bool& remembered) const;
    // Writes the folder to remember it, or "Error" to forget; false when config.ini cannot be written.
    bool Remember(const std::string& folder, bool remember) const;

private:
    std::string m_configFile;
};

// "<mount point>盘可用空间%.1f GB" for the file system holding `folder`; none when it cannot be asked.
std::optional<std::string> FreeSpaceText(const std::string& folder);

// The names as the dialog shows them: longer than 70 bytes, their first 70 bytes (never half a
// character) and "...".
std::string ShownNames(std::string_view names);

// The ids of an id list in which every id is followed by ","; text after the last comma is ignored.
std::vector<std::string> SplitIdList(std::string_view idList);

} // namespace clouddisk
