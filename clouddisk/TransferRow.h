// TransferRow: what one row of the upload or download list shows.
#pragma once

#include <cstdint>
#include <string>

namespace clouddisk {

struct TransferRow {
    std::int64_t rowId = 0; // the task's row in ypdata.db
    std::string name; // the disk name (uploads) or the file name (downloads)
    std::string sizes; // "transferred/total"
    std::string status;
    std::string speed; // "%s/S"
    std::string timeLeft; // "剩余 ..." or empty
    int progress = 0; // filled part of the bar
    bool active = false; // state 1: the pause image; otherwise the resume image
};

} // namespace clouddisk
