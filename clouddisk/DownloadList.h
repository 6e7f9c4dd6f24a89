// DownloadList: the download tasks, their rows in ypdata.db and the five download workers.
#pragma once

#include "DownloadTask.h"
#include "TaskList.h"
#include "TransferContext.h"

#include <string>
#include <vector>

namespace clouddisk {

class DownloadList : public TaskList<DownloadTask> {
public:
    static constexpr std::int64_t kCipherPiece = 10240;

    explicit DownloadList(TransferContext context);
    ~DownloadList();

    // Appends a task for every row of the download table and starts the workers.
    void Start();
    void Stop();

    // Queues the listed file `fileId` into `folder`: 0, or a value below 0 on failure.
    std::int64_t AddDownloadTask(const std::string& fileId, const std::string& folder);
    void TogglePause(std::int64_t rowId);
    void Delete(std::int64_t rowId);

    std::vector<DownloadTaskView> Snapshot(bool resetSpeed = false);

private:
    void RunWorker() override;
    bool Step(const TaskPtr& task, std::string& plain);
    bool Open(DownloadTask& task);
    void Close(DownloadTask& task);
    void Remove(const TaskPtr& task);
    void LetGo(const TaskPtr& task);

    TransferContext m_context;
};

} // namespace clouddisk
