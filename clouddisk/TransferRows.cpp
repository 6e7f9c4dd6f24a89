// Row texts: sizes by FormatSize, the status of the task, speed per second and the smoothed time left.
#include "TransferRows.h"

#include "CipherSize.h"
#include "TaskState.h"
#include "TimeLeftText.h"
#include "TransferClock.h"
#include "envcheck/SysInfo.h"

#include <algorithm>

namespace clouddisk {

TransferRows::TransferRows(const TransferClock& clock)
    : m_clock(clock)
{
}

std::vector<TransferRow> TransferRows::Rows(const std::vector<UploadTaskView>& tasks, bool tick)
{
    return Build(tasks, tick);
}

std::vector<TransferRow> TransferRows::Rows(const std::vector<DownloadTaskView>& tasks, bool tick)
{
    return Build(tasks, tick);
}

// Each call rebuilds the rate map from this snapshot's tasks only: a task gone from the list loses
// its rate, so a later task with the same row id starts measuring afresh.
template <class View> std::vector<TransferRow> TransferRows::Build(const std::vector<View>& tasks, bool tick)
{
    std::map<std::int64_t, TransferRate> kept;
    std::vector<TransferRow> rows;
    for (const View& task : tasks)
        rows.push_back(Measure(Describe(task), tick, kept));
    m_rates = std::move(kept);
    return rows;
}

TransferRows::Progress TransferRows::Describe(const UploadTaskView& task)
{
    Progress progress;
    progress.row.rowId = task.rowId;
    progress.row.name = task.diskName;
    // Only the two upload errors have their own text; any other error value, and a paused task
    // without error, shows the transferring text.
    progress.row.status = task.error == UPLOAD_OPEN_FAILED ? kOpenFailed
        : task.error == UPLOAD_READ_FAILED                 ? kUploadFailed
                                                           : kTransferring;
    progress.row.active = task.state == TASK_ACTIVE;
    // The service counts enciphered bytes; the row shows the plain bytes they stand for.
    progress.transferred = std::min(task.fileSize, LocalOffset(task.serviceOffset));
    progress.total = task.fileSize;
    progress.bytesSinceRedraw = task.bytesSinceRedraw;
    // Running needs a worker holding the task, the active state and no error; only then do the
    // speed and time left count.
    progress.running = task.taken && progress.row.active && task.error == UPLOAD_OK;
    return progress;
}

TransferRows::Progress TransferRows::Describe(const DownloadTaskView& task)
{
    Progress progress;
    progress.row.rowId = task.rowId;
    progress.row.name = task.name;
    progress.row.status = task.error == DOWNLOAD_OK ? kTransferring : kDownloadFailed;
    progress.row.active = task.state == TASK_ACTIVE;
    progress.transferred = task.serviceOffset;
    progress.total = task.fileSize;
    progress.bytesSinceRedraw = task.bytesSinceRedraw;
    progress.running = task.taken && progress.row.active && task.error == DOWNLOAD_OK;
    return progress;
}

TransferRow TransferRows::Measure(Progress progress, bool tick, std::map<std::int64_t, TransferRate>& kept)
{
    TransferRow& row = progress.row;
    const std::int64_t now = m_clock.NowMs();
    // A row seen for the first time gets a rate started now, so its first tick measures from its
    // first redraw, not from the task's start.
    auto found = m_rates.find(row.rowId);
    TransferRate& rate
        = kept.emplace(row.rowId, found != m_rates.end() ? found->second : TransferRate(now)).first->second;
    // Without a tick the rate is left alone, and the speed of the last tick is shown again.
    if (tick)
        rate.Tick(now, progress.bytesSinceRedraw, progress.running);
    const std::int64_t total = std::max<std::int64_t>(progress.total, 0);
    // Clamping keeps the text and bar in range: with total 500 and transferred 700 the row shows
    // 500/500; a negative total counts as 0.
    const std::int64_t done = std::clamp<std::int64_t>(progress.transferred, 0, total);
    row.sizes = CSysInfo::FormatSize(done) + "/" + CSysInfo::FormatSize(total);
    row.speed = CSysInfo::FormatSize(progress.running ? rate.Speed() : 0) + "/S";
    // With 250 of 1000 bytes done the bar fills 250 * 220 / 1000 = 55; a total of 0 leaves it
    // empty.
    row.progress = total > 0 ? static_cast<int>(done * kBarWidth / total) : 0;
    if (progress.running) {
        if (std::optional<std::int64_t> left = rate.SecondsLeft(total - done))
            row.timeLeft = TimeLeftText(*left);
    }
    return row;
}

} // namespace clouddisk
