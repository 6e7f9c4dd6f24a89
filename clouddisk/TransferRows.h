// TransferRows: the rows of the upload and download lists from the engine's snapshots, with speeds and
// time left measured between redraws.
#pragma once

#include "DownloadTask.h"
#include "TransferRate.h"
#include "TransferRow.h"
#include "UploadTask.h"

#include <map>
#include <vector>

namespace clouddisk {

class TransferClock;

// UI thread only.
class TransferRows {
public:
    static constexpr int kBarWidth = 220;
    static constexpr const char* kTransferring = "正在加密传输…";
    static constexpr const char* kOpenFailed = "打开文件失败";
    static constexpr const char* kUploadFailed = "上传失败";
    static constexpr const char* kDownloadFailed = "下载失败";

    // `clock` must outlive the rows.
    explicit TransferRows(const TransferClock& clock);

    // `tick`: the snapshot was taken by the redraw timer with its counters reset, so that its bytes since
    // the last redraw give the speeds; otherwise the speeds of the last tick stay.
    std::vector<TransferRow> Rows(const std::vector<UploadTaskView>& tasks, bool tick);
    std::vector<TransferRow> Rows(const std::vector<DownloadTaskView>& tasks, bool tick);

private:
    // What a row shows of one task, before the sizes and speeds are written.
    struct Progress {
        TransferRow row;
        std::int64_t transferred = 0;
        std::int64_t total = 0;
        std::int64_t bytesSinceRedraw = 0;
        bool running = false;
    };
    static Progress Describe(const UploadTaskView& task);
    static Progress Describe(const DownloadTaskView& task);
    template <class View> std::vector<TransferRow> Build(const std::vector<View>& tasks, bool tick);
    // Writes the sizes, speed, time left and bar; the rate of the row moves to `kept`.
    TransferRow Measure(Progress progress, bool tick, std::map<std::int64_t, TransferRate>& kept);

    const TransferClock& m_clock;
    std::map<std::int64_t, TransferRate> m_rates;
};

} // namespace clouddisk
