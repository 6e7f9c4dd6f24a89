// UploadList: the upload tasks, their rows in ypdata.db and the five upload workers.
#pragma once

#include "TaskList.h"
#include "TransferContext.h"
#include "TransferService.h"
#include "UploadTask.h"

#include <deque>
#include <future>
#include <string>
#include <vector>

namespace clouddisk {

class UploadList : public TaskList<UploadTask> {
public:
    static constexpr std::int64_t kPlainPiece = 10239;

    explicit UploadList(TransferContext context);
    ~UploadList();

    // Appends a task for every row of the upload table (skipping paths already listed) and starts the
    // workers.
    void Start();
    // Stops the workers; each writes its task's offset and state to the row first.
    void Stop();

    // New row id, the row id of the task already listed for the path, or a value below 1 on failure.
    std::int64_t AddUploadTask(const std::string& localPath, const std::string& diskName);
    // Whether a listed task uploads under this disk name (the service joins pieces by name).
    bool HasDiskName(const std::string& diskName) const;
    // The pause/resume click; writes the offset and the new state to the row.
    void TogglePause(std::int64_t rowId);
    // The confirmed delete click.
    void Delete(std::int64_t rowId);

    // The tasks in list order; `resetSpeed` clears the bytes-since-redraw counters after reading them.
    std::vector<UploadTaskView> Snapshot(bool resetSpeed = false);

private:
    // A piece read from the file and handed to the pool for encoding; the front one is sent next.
    struct AheadPiece {
        std::shared_future<UploadRequest> request;
        std::int64_t end; // the service offset after it
        bool last;
        std::string mobile; // the login it was made for
    };
    using Pipeline = std::deque<AheadPiece>;

    void RunWorker() override;
    // One step of the owned task; false when the worker lets go of it (and of the pieces ahead).
    bool Step(const TaskPtr& task, Pipeline& ahead);
    // Pieces of one task in its pipeline: the one in flight and those prepared behind it.
    static constexpr std::size_t kPiecesAhead = 3;

    // Reads and submits pieces until kPiecesAhead wait or the last one was read; nothing read leaves it as it
    // is.
    void ReadAhead(UploadTask& task, Pipeline& ahead);
    // Drops the pieces ahead; the next one is read at the task's service offset.
    static void DropAhead(UploadTask& task, Pipeline& ahead);
    void WriteRow(const UploadTask& task);
    void Close(UploadTask& task);
    void Remove(const TaskPtr& task);
    // The last piece is stored: the task and its row go, the file list reloads.
    void Finished(const TaskPtr& task);
    void LetGo(const TaskPtr& task);

    TransferContext m_context;
};

} // namespace clouddisk
