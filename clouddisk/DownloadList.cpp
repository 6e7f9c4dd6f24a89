// Download tasks and workers: slices of 10240 enciphered bytes, resumed at the matching local offset.
#include "DownloadList.h"

#include "CipherSize.h"
#include "CloudFileList.h"
#include "CloudLogin.h"
#include "SafeFileName.h"
#include "TransferDb.h"
#include "TransferService.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace clouddisk {
namespace {

using namespace std::chrono_literals;

// Limit on the byte length of the local file name.
constexpr std::size_t kNameBytes = 127;

// Cuts the service name to 127 bytes first, then passes it through SafeFileName.
std::string TaskName(std::string_view serviceName)
{
    return SafeFileName(platform::CutToByteWidth(serviceName, kNameBytes));
}

// Writes a slice's plain bytes where the file stands; on failure it goes back to the slice at `offset`.
bool WriteSlice(DownloadTask& task, const std::string& plain, std::int64_t offset)
{
    // An empty slice counts as written, so the offset still moves past it.
    if (plain.empty())
        return true;
    if (std::fwrite(plain.data(), 1, plain.size(), task.file) == plain.size() && std::fflush(task.file) == 0)
        return true;
    // Puts the file position back at the local position of the slice's start, so the retried slice
    // overwrites whatever was partly written.
    std::fseek(task.file, LocalOffset(offset), SEEK_SET);
    return false;
}

} // namespace

DownloadList::DownloadList(TransferContext context)
    : m_context(std::move(context))
{
}

// Stops the workers before the list goes away, since they use m_context and the tasks.
DownloadList::~DownloadList()
{
    Stop();
}

void DownloadList::Start()
{
    for (const DownloadRow& row : m_context.db.ReadDownloadRows()) {
        // Rows marked for removal are dropped from the table instead of being restored as tasks.
        if (row.downStatus == TASK_REMOVE) {
            m_context.db.DeleteDownloadRow(row.id);
            continue;
        }
        auto task = std::make_shared<DownloadTask>();
        task->folder = row.pathName;
        task->name = TaskName(row.fileName);
        task->fileSize = row.fileSize;
        task->fileId = row.fileId;
        // The saved download size becomes the service offset, so Open resumes at the matching
        // local position.
        task->serviceOffset = row.downSize;
        task->state = row.downStatus;
        task->rowId = row.id;
        Append(task);
    }
    // Workers start only after every stored row has been appended.
    StartWorkers();
}

void DownloadList::Stop()
{
    StopWorkers();
}

std::int64_t DownloadList::AddDownloadTask(const std::string& fileId, const std::string& folder)
{
    const std::optional<CYPFile> file = m_context.files.FindById(fileId);
    // -1 when the id is not in the current file list.
    if (!file)
        return -1;
    const std::string name = TaskName(file->fileName);
    const std::int64_t rowId
        = m_context.db.InsertDownloadRow(fileId, folder, name, file->size, 0, TASK_ACTIVE);
    // An insert row id below 1 is handed back to the caller as the result.
    if (rowId < 1)
        return rowId;
    auto task = std::make_shared<DownloadTask>();
    task->folder = folder;
    task->name = name;
    task->fileSize = file->size;
    // The task keeps the file id as an int, taken from the leading integer of the id text.
    task->fileId = static_cast<int>(platform::ParseLeadingInteger(fileId));
    task->rowId = rowId;
    Append(task);
    return 0;
}

void DownloadList::TogglePause(std::int64_t rowId)
{
    TaskPtr task = FindRow(rowId);
    if (!task || task->state == TASK_REMOVE)
        return;
    if (task->error != DOWNLOAD_OK) {
        // No worker owns a failed task; it is fetched again from the start.
        task->serviceOffset = 0;
        m_context.db.UpdateDownloadRow(task->rowId, 0);
        task->error = DOWNLOAD_OK;
        task->state = TASK_ACTIVE;
    } else {
        // A worker sees the new state at its next Step: pausing makes it close the file and let go
        // of the task.
        task->state = task->state == TASK_PAUSED ? TASK_ACTIVE : TASK_PAUSED;
    }
    // Wakes the workers so that a resumed task can be taken.
    Signal();
}

void DownloadList::Delete(std::int64_t rowId)
{
    TaskPtr task = FindRow(rowId);
    // The row is deleted here only when RemoveOrMark returns true; otherwise the task is left
    // marked, and a worker holding it reaches the TASK_REMOVE branch of Step.
    if (task && RemoveOrMark(task))
        m_context.db.DeleteDownloadRow(task->rowId);
}

std::vector<DownloadTaskView> DownloadList::Snapshot(bool resetSpeed)
{
    std::vector<DownloadTaskView> views;
    for (const TaskPtr& task : Tasks()) {
        // With resetSpeed the counter is swapped to 0, so each such call reports the bytes
        // received since the previous one.
        const std::int64_t speed
            = resetSpeed ? task->bytesSinceRedraw.exchange(0) : task->bytesSinceRedraw.load();
        views.push_back({ task->rowId, task->folder, task->name, task->fileSize, task->serviceOffset, speed,
            task->fileId, task->state, task->error, task->taken });
    }
    return views;
}

void DownloadList::RunWorker()
{
    TaskPtr task;
    Pipeline ahead;
    while (!Stopping()) {
        // While logged out the worker takes no task and keeps any it holds, polling once a second.
        if (!m_context.login.loggedIn) {
            Sleep(1s);
            continue;
        }
        if (!task) {
            // Takes the first task that is active and has no error; paused and failed tasks stay
            // queued.
            task = TakeFirst(
                [](const DownloadTask& t) { return t.state == TASK_ACTIVE && t.error == DOWNLOAD_OK; });
            if (!task) {
                Idle(1s);
                continue;
            }
        }
        // On false the worker drops the task and every slice asked for ahead of it.
        if (!Step(task, ahead)) {
            task = nullptr;
            ahead.clear();
        }
    }
    // On stop, the held task's file is closed and the task is let go, so its row stays for the
    // next Start.
    if (task) {
        Close(*task);
        LetGo(task);
    }
}

bool DownloadList::Step(const TaskPtr& task, Pipeline& ahead)
{
    if (task->state == TASK_PAUSED) {
        Close(*task);
        LetGo(task);
        return false;
    }
    // Open sets TASK_REMOVE when the file cannot be opened, so the task is then removed along with
    // its row.
    if (task->state == TASK_REMOVE || (!task->file && !Open(*task))) {
        Close(*task);
        Remove(task);
        return false;
    }
    const std::int64_t offset = task->serviceOffset;
    if (offset >= task->fileSize) {
        Finish(task);
        return false;
    }
    // The pipeline starts at serviceOffset and each written slice is popped as the offset grows by
    // its length, so the front slice always begins at `offset`.
    AskAhead(*task, ahead);
    AheadSlice& slice = ahead.front();
    const std::int64_t h = slice.length;
    // Blocks until the pool thread has delivered this slice.
    SliceReply reply = slice.reply.get();
    if (slice.mobile != m_context.login.CurrentMobile()) {
        // Asked for under an earlier login: asked for again under this one.
        ahead.clear();
        return true;
    }
    if (reply.result != 1 || !WriteSlice(*task, reply.plain, offset)) {
        // Nothing counts as received; the same slice is asked for again.
        Sleep(100ms);
        // Only the front slice is asked for again; the slices behind it stay in flight.
        slice = Fetch(*task, offset, h);
        return true;
    }
    ahead.pop_front();
    // The offset counts enciphered service bytes (h), not the plain bytes written.
    task->serviceOffset = offset + h;
    task->bytesSinceRedraw += h;
    // The row is saved only when bytes were written.
    if (!reply.plain.empty())
        m_context.db.UpdateDownloadRow(task->rowId, offset + h);
    if (offset + h >= task->fileSize) {
        Finish(task);
        return false;
    }
    return true;
}

void DownloadList::AskAhead(const DownloadTask& task, Pipeline& ahead)
{
    // With offset 0, a file size of 25000 and kCipherPiece 10240, the slices are 0+10240,
    // 10240+10240 and 20480+4520, after which next reaches 25000 and the loop stops.
    std::int64_t next = ahead.empty() ? task.serviceOffset.load() : ahead.back().begin + ahead.back().length;
    while (ahead.size() < kSlicesAhead && next < task.fileSize) {
        const std::int64_t h = std::min(kCipherPiece, task.fileSize - next);
        ahead.push_back(Fetch(task, next, h));
        next += h;
    }
}

DownloadList::AheadSlice DownloadList::Fetch(
    const DownloadTask& task, std::int64_t begin, std::int64_t length)
{
    // The login is captured when the slice is asked for; the pool task compares it again before
    // sending, so after a login change nothing is sent and the result stays -1.
    std::string mobile = m_context.login.CurrentMobile();
    std::future<SliceReply> reply
        = Pool().Submit([this, mobile, fileId = std::to_string(task.fileId), begin, length] {
              SliceReply reply { -1, {} };
              if (mobile == m_context.login.CurrentMobile())
                  reply.result = m_context.service.DownloadPiece(
                      mobile, fileId, begin, begin + length - 1, reply.plain);
              return reply;
          });
    return { begin, length, std::move(mobile), std::move(reply) };
}

void DownloadList::Finish(const TaskPtr& task)
{
    std::int64_t length = -1;
    // The local length is measured by flushing and seeking to the end; it stays -1 when either
    // call fails.
    if (task->file && std::fflush(task->file) == 0 && std::fseek(task->file, 0, SEEK_END) == 0)
        length = std::ftell(task->file);
    Close(*task);
    // CipherSize of the local length must equal the listed enciphered size.
    if (length >= 0 && CipherSize(length) == task->fileSize) {
        Remove(task);
        return;
    }
    // A mismatched file stays paused with an error; TogglePause then starts it over from offset 0.
    task->error = DOWNLOAD_SIZE_MISMATCH;
    task->state = TASK_PAUSED;
    LetGo(task);
}

bool DownloadList::Open(DownloadTask& task)
{
    const std::string path = platform::JoinPath(task.folder, task.name);
    // A fresh download replaces what the file held; a resumed one keeps it.
    if (task.serviceOffset > 0)
        task.file = std::fopen(path.c_str(), "r+b");
    if (!task.file)
        task.file = std::fopen(path.c_str(), "w+b");
    if (!task.file) {
        task.state = TASK_REMOVE;
        return false;
    }
    if (task.serviceOffset > 0) {
        const std::int64_t local = LocalOffset(task.serviceOffset);
        const std::int64_t length = std::fseek(task.file, 0, SEEK_END) == 0 ? std::ftell(task.file) : -1;
        // A local file shorter than the resumed position is truncated, and the download starts
        // over from 0.
        if (length < local) {
            task.file = std::freopen(path.c_str(), "w+b", task.file);
            task.serviceOffset = 0;
            if (!task.file) {
                task.state = TASK_REMOVE;
                return false;
            }
        }
        // Places the file at the local position of the service offset before the first slice is
        // written.
        std::fseek(task.file, LocalOffset(task.serviceOffset), SEEK_SET);
    }
    return true;
}

void DownloadList::Close(DownloadTask& task)
{
    if (task.file)
        std::fclose(task.file);
    // Cleared so that a later Step opens the file again.
    task.file = nullptr;
}

void DownloadList::Remove(const TaskPtr& task)
{
    // The row is deleted only when Unlink returns true.
    if (Unlink(task))
        m_context.db.DeleteDownloadRow(task->rowId);
}

void DownloadList::LetGo(const TaskPtr& task)
{
    // Used where the task stays queued (pause, stop, size mismatch); its row is deleted only when
    // Release returns true.
    if (Release(task))
        m_context.db.DeleteDownloadRow(task->rowId);
}

} // namespace clouddisk
