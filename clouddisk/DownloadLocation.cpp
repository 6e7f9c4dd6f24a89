// The "YPParam" setting, the free space line, the cut names and the id list.
#include "DownloadLocation.h"

#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/SystemProbe.h"
#include "platform/Text.h"

#include <cstdio>

namespace clouddisk {
namespace {

// Capacity handed to the INI read for the stored folder.
constexpr std::size_t kFolderCapacity = 260;
constexpr std::size_t kShownNameBytes = 70;

} // namespace

DownloadLocation::DownloadLocation(std::string configFile)
    : m_configFile(std::move(configFile))
{
}

std::string DownloadLocation::DefaultFolder(bool& remembered) const
{
    // A missing key reads as kNone, so it counts as not remembered.
    const std::string stored = platform::ReadIniString(m_configFile, kSection, kKey, kNone, kFolderCapacity);
    remembered = stored != kNone;
    // The built-in path goes through MapFixedPath before it is returned.
    return remembered ? stored : platform::MapFixedPath(kBuiltinFolder);
}

bool DownloadLocation::Remember(const std::string& folder, bool remember) const
{
    // Forgetting writes "Error" instead of removing the key; a folder literally named "Error"
    // would therefore read back as not remembered.
    return platform::WriteIniString(m_configFile, kSection, kKey, remember ? folder : std::string(kNone));
}

std::optional<std::string> FreeSpaceText(const std::string& folder)
{
    const std::optional<std::uint64_t> free = platform::FreeBytesAvailable(folder);
    if (!free)
        return std::nullopt;
    // "/" when the mount point cannot be found.
    const std::string drive = platform::MountPointOf(folder).value_or("/");
    char amount[64];
    // Divides by 1024³: 5368709120 free bytes print as "5.0 GB".
    std::snprintf(amount, sizeof amount, "%.1f GB", static_cast<double>(*free) / (1024.0 * 1024.0 * 1024.0));
    return drive + "盘可用空间" + amount;
}

std::string ShownNames(std::string_view names)
{
    // Names of up to 70 bytes are returned unchanged, with no "...".
    if (names.size() <= kShownNameBytes)
        return std::string(names);
    return std::string(platform::CutToByteWidth(names, kShownNameBytes)) + "...";
}

std::vector<std::string> SplitIdList(std::string_view idList)
{
    std::vector<std::string> ids;
    // Each comma ends an id: "1,2,3" gives "1" and "2"; "1,,2," gives "1", "" and "2"; a text
    // without any comma gives no ids.
    for (std::size_t comma = idList.find(','); comma != std::string_view::npos; comma = idList.find(',')) {
        ids.emplace_back(idList.substr(0, comma));
        idList.remove_prefix(comma + 1);
    }
    return ids;
}

} // namespace clouddisk
