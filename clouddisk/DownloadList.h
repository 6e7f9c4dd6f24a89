// DownloadList: the download tasks, their rows in ypdata.db and the five download workers.
#pragma once

#include "DownloadTask.h"
#include "TaskList.h"
#include "TransferContext.h"

#include <deque>
#include <future>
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
    struct SliceReply {
        int result;
        std::string plain;
    };
    // A slice asked for ahead; the front one is written next, the others are in flight or decoding.
    struct AheadSlice {
        std::int64_t begin;
        std::int64_t length;
        std::string mobile; // the login it is asked for under
        std::future<SliceReply> reply;
    };
    using Pipeline = std::deque<AheadSlice>;

    void RunWorker() override;
    // One step of the owned task; false when the worker lets go of it (and of the slices ahead).
    bool Step(const TaskPtr& task, Pipeline& ahead);
    // Slices of one task on their way at once: more than the pool's threads, so that a thread that delivered
    // a slice finds the next one to fetch and decode while the worker writes.
    static constexpr std::size_t kSlicesAhead = 8;

    // Asks for the slices after the last one asked for, until kSlicesAhead are on their way or the file is
    // covered.
    void AskAhead(const DownloadTask& task, Pipeline& ahead);
    // Asks for a slice under the current login; the request is not made once another login took its place.
    AheadSlice Fetch(const DownloadTask& task, std::int64_t begin, std::int64_t length);
    bool Open(DownloadTask& task);
    // The last slice arrived: done when the local file has the listed size, otherwise failed.
    void Finish(const TaskPtr& task);
    void Close(DownloadTask& task);
    void Remove(const TaskPtr& task);
    void LetGo(const TaskPtr& task);

    TransferContext m_context;
};

} // namespace clouddisk
