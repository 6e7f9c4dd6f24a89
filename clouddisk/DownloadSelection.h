// DownloadSelection: what the checked rows of the file list give the download location dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clouddisk {

class CloudFileList;

struct DownloadSelection {
    std::string idList; // every file id followed by ","
    std::string names; // the names joined by "/"
    std::int64_t total = 0; // the listed sizes added up

    // The total as the dialog shows it ("%lld").
    std::string TotalText() const { return std::to_string(total); }
};

// The listed entries of `checkedFileIds` in their order; an id no longer listed adds nothing.
DownloadSelection SelectDownloads(const std::vector<std::string>& checkedFileIds, const CloudFileList& files);

} // namespace clouddisk
