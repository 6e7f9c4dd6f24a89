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
    explicit DownloadList(TransferContext context);
    ~DownloadList();

    // Appends a task for every row of the download table and starts the workers.
    void Start();
    void Stop();

    // Queues the listed file `fileId` into `folder`: 0, or a value below 0 on failure.
    std::int64_t AddDownloadTask(const std::string& fileId, const std::string& folder);
    // The pause/resume click; resuming a failed download starts it over.
    void TogglePause(std::int64_t rowId);
    void Delete(std::int64_t rowId);

    std::vector<DownloadTaskView> Snapshot(bool resetSpeed = false);

private:
    void RunWorker() override;
    bool Step(const TaskPtr& task, std::string& plain);
    bool Open(DownloadTask& task);
    // The last slice arrived: done when the local file has the listed size, otherwise failed.
    void Finish(const TaskPtr& task);
    void Close(DownloadTask& task);
    void Remove(const TaskPtr& task);
    void LetGo(const TaskPtr& task);

    TransferContext m_context;
};

} // namespace clouddisk
