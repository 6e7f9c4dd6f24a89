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

std::vector<TransferRow> TransferRows::Uploads(const std::vector<UploadTaskView>& tasks, bool tick)
{
    std::map<std::int64_t, TransferRate> kept;
    std::vector<TransferRow> rows;
    for (const UploadTaskView& task : tasks) {
        TransferRow row;
        row.rowId = task.rowId;
        row.name = task.diskName;
        row.status = task.error == UPLOAD_OPEN_FAILED ? kOpenFailed
            : task.error == UPLOAD_READ_FAILED        ? kUploadFailed
                                                      : kTransferring;
        row.active = task.state == TASK_ACTIVE;
        // The service counts enciphered bytes; the row shows the plain bytes they stand for.
        const std::int64_t sent = std::min(task.fileSize, LocalOffset(task.serviceOffset));
        Measure(row,
            { task.rowId, sent, task.fileSize, task.bytesSinceRedraw,
                task.taken && row.active && task.error == UPLOAD_OK },
            tick, kept);
        rows.push_back(std::move(row));
    }
    m_rates = std::move(kept);
    return rows;
}

std::vector<TransferRow> TransferRows::Downloads(const std::vector<DownloadTaskView>& tasks, bool tick)
{
    std::map<std::int64_t, TransferRate> kept;
    std::vector<TransferRow> rows;
    for (const DownloadTaskView& task : tasks) {
        TransferRow row;
        row.rowId = task.rowId;
        row.name = task.name;
        row.status = task.error == DOWNLOAD_OK ? kTransferring : kDownloadFailed;
        row.active = task.state == TASK_ACTIVE;
        Measure(row,
            { task.rowId, task.serviceOffset, task.fileSize, task.bytesSinceRedraw,
                task.taken && row.active && task.error == DOWNLOAD_OK },
            tick, kept);
        rows.push_back(std::move(row));
    }
    m_rates = std::move(kept);
    return rows;
}

void TransferRows::Measure(
    TransferRow& row, const Progress& progress, bool tick, std::map<std::int64_t, TransferRate>& kept)
{
    const std::int64_t now = m_clock.NowMs();
    auto found = m_rates.find(progress.rowId);
    TransferRate& rate
        = kept.emplace(progress.rowId, found != m_rates.end() ? found->second : TransferRate(now))
              .first->second;
    if (tick)
        rate.Tick(now, progress.bytesSinceRedraw, progress.running);
    const std::int64_t total = std::max<std::int64_t>(progress.total, 0);
    const std::int64_t done = std::clamp<std::int64_t>(progress.transferred, 0, total);
    row.sizes = CSysInfo::FormatSize(done) + "/" + CSysInfo::FormatSize(total);
    row.speed = CSysInfo::FormatSize(progress.running ? rate.Speed() : 0) + "/S";
    row.progress = total > 0 ? static_cast<int>(done * kBarWidth / total) : 0;
    if (progress.running) {
        if (std::optional<std::int64_t> left = rate.SecondsLeft(total - done))
            row.timeLeft = TimeLeftText(*left);
    }
}

} // namespace clouddisk
