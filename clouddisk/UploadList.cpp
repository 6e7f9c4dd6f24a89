// Upload tasks and workers: pieces of 10239 plain bytes, result 3 correction, retries every 100 ms.
#include "UploadList.h"

#include "CipherSize.h"
#include "CloudLogin.h"
#include "FileMd5.h"
#include "TransferDb.h"
#include "TransferService.h"
#include "platform/Text.h"

namespace clouddisk {
namespace {

using namespace std::chrono_literals;

// The disk name is cut to this many bytes before it reaches the row and the task, so HasDiskName
// and the prepared pieces use the cut name.
constexpr std::size_t kDiskNameBytes = 127;

// A length the service may hold of a file not yet complete: whole pieces, short of its enciphered size.
bool IsPartialLength(std::int64_t serviceLength, std::int64_t fileSize)
{
    // A negative length, one inside a piece, or one at or beyond the full enciphered size is not
    // taken, and Step then sends the same piece again.
    return serviceLength >= 0 && serviceLength % kCipherPiece == 0 && serviceLength < CipherSize(fileSize);
}

std::int64_t LocalFileSize(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    // A file that cannot be opened, or a failed seek, gives -1, which AddUploadTask refuses just
    // like an empty file.
    const std::int64_t size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    return size;
}

} // namespace

UploadList::UploadList(TransferContext context)
    : m_context(std::move(context))
{
}

UploadList::~UploadList()
{
    Stop();
}

void UploadList::Start()
{
    for (const UploadRow& row : m_context.db.ReadUploadRows()) {
        // A row marked for removal in an earlier run is deleted here instead of becoming a task.
        if (row.upStatus == TASK_REMOVE) {
            m_context.db.DeleteUploadRow(row.id);
            continue;
        }
        auto task = std::make_shared<UploadTask>();
        task->localPath = row.pathName;
        task->diskName = row.fileName;
        task->fileSize = row.fileSize;
        task->serviceOffset = row.upSize;
        task->state = row.upStatus;
        task->rowId = row.id;
        // Restored tasks first ask the service whether their disk name is already taken before
        // reading the file.
        task->restored = true;
        AppendUnless(task, [&](const UploadTask& listed) { return listed.localPath == row.pathName; });
    }
    // Workers start only after every stored row has been listed.
    StartWorkers();
}

void UploadList::Stop()
{
    StopWorkers();
}

std::int64_t UploadList::AddUploadTask(const std::string& localPath, const std::string& diskName)
{
    const std::int64_t size = LocalFileSize(localPath);
    // Missing and empty files, and an empty disk name, are refused with -1.
    if (size <= 0 || diskName.empty())
        return -1;
    auto samePath = [&](const UploadTask& listed) { return listed.localPath == localPath; };
    // A path already listed gets no second row.
    if (TaskPtr listed = FindFirst(samePath))
        return listed->rowId;
    const std::optional<std::string> md5 = FileMd5(localPath);
    if (!md5)
        return -1;
    const std::string name(platform::CutToByteWidth(diskName, kDiskNameBytes));
    const std::int64_t rowId = m_context.db.InsertUploadRow(*md5, localPath, name, size, 0, TASK_ACTIVE);
    // A failed insert's value below 1 is returned as it is, and no task is listed.
    if (rowId < 1)
        return rowId;
    auto task = std::make_shared<UploadTask>();
    task->localPath = localPath;
    task->diskName = name;
    task->fileSize = size;
    task->rowId = rowId;
    TaskPtr listed = AppendUnless(task, samePath);
    // Another caller may have listed the same path between FindFirst and AppendUnless; then the
    // row just inserted is deleted and the listed task's row id returned.
    if (listed != task) {
        m_context.db.DeleteUploadRow(rowId);
        return listed->rowId;
    }
    return rowId;
}

bool UploadList::HasDiskName(const std::string& diskName) const
{
    return FindFirst([&](const UploadTask& task) { return task.diskName == diskName; }) != nullptr;
}

void UploadList::TogglePause(std::int64_t rowId)
{
    TaskPtr task = FindRow(rowId);
    if (!task || task->state == TASK_REMOVE)
        return;
    // Paused becomes active; any other state becomes paused.
    const int state = task->state == TASK_PAUSED ? TASK_ACTIVE : TASK_PAUSED;
    // A read failure may be retried by resuming; an open failure stays until the task is deleted.
    if (state == TASK_ACTIVE && task->error == UPLOAD_READ_FAILED)
        task->error = UPLOAD_OK;
    task->state = state;
    m_context.db.UpdateUploadRow(task->rowId, task->serviceOffset, state);
    Signal();
}

void UploadList::Delete(std::int64_t rowId)
{
    TaskPtr task = FindRow(rowId);
    if (!task)
        return;
    if (RemoveOrMark(task))
        m_context.db.DeleteUploadRow(task->rowId);
    else
        m_context.db.UpdateUploadRow(task->rowId, task->serviceOffset, TASK_REMOVE);
}

std::vector<UploadTaskView> UploadList::Snapshot(bool resetSpeed)
{
    std::vector<UploadTaskView> views;
    for (const TaskPtr& task : Tasks()) {
        // exchange reads and zeroes in one step, so bytes a worker adds between reading and
        // resetting are not lost.
        const std::int64_t speed
            = resetSpeed ? task->bytesSinceRedraw.exchange(0) : task->bytesSinceRedraw.load();
        views.push_back({ task->rowId, task->localPath, task->diskName, task->fileSize, task->serviceOffset,
            speed, task->state, task->error, task->taken });
    }
    return views;
}

void UploadList::RunWorker()
{
    TaskPtr task;
    Pipeline ahead;
    while (!Stopping()) {
        // While logged out the worker keeps its task and its pieces ahead, and checks again each
        // second.
        if (!m_context.login.loggedIn) {
            Sleep(1s);
            continue;
        }
        if (!task) {
            // Tasks with an error are never taken; they stay listed until resumed or deleted.
            task = TakeFirst(
                [](const UploadTask& t) { return t.state == TASK_ACTIVE && t.error == UPLOAD_OK; });
            if (!task) {
                Idle(1s);
                continue;
            }
        }
        if (!Step(task, ahead)) {
            task = nullptr;
            ahead.clear();
        }
    }
    // The held task's row is written before its file is closed and the task released.
    if (task) {
        WriteRow(*task);
        Close(*task);
        LetGo(task);
    }
}

bool UploadList::Step(const TaskPtr& task, Pipeline& ahead)
{
    if (task->state == TASK_PAUSED) {
        WriteRow(*task);
        Close(*task);
        LetGo(task);
        return false;
    }
    if (task->state == TASK_REMOVE) {
        Close(*task);
        Remove(task);
        return false;
    }
    // The check answers 1 when the name is on the disk, so the task finishes without sending; any
    // value other than 0 or 1 retries after 100 ms with the task kept.
    if (task->restored) {
        // A run that stored the last piece but not the row's removal: the disk name is taken since.
        const int check = m_context.service.CheckFileName(m_context.login.CurrentMobile(), task->diskName);
        if (check == 1) {
            Finished(task);
            return false;
        }
        if (check != 0) {
            Sleep(100ms);
            return true;
        }
        task->restored = false;
    }
    if (!task->file) {
        task->file = std::fopen(task->localPath.c_str(), "rb");
        if (!task->file) {
            WriteRow(*task);
            // The error keeps every worker from taking the task again, and a resume does not clear
            // it.
            task->error = UPLOAD_OPEN_FAILED;
            LetGo(task);
            return false;
        }
        // The file is read from the plain offset that matches the enciphered bytes the service
        // holds.
        if (task->serviceOffset > 0)
            std::fseek(task->file, LocalOffset(task->serviceOffset), SEEK_SET);
    }

    ReadAhead(*task, ahead);
    // An empty pipeline after ReadAhead means the first read returned nothing: the read failed or
    // the file ended before its size.
    if (ahead.empty()) {
        WriteRow(*task);
        // Paused at once, and only from active: a click made while the worker still holds the task (a delete,
        // a resume) is kept, never overwritten when the task is let go.
        task->error = UPLOAD_READ_FAILED;
        int active = TASK_ACTIVE;
        task->state.compare_exchange_strong(active, TASK_PAUSED);
        Close(*task);
        Changed();
        Sleep(1500ms);
        LetGo(task);
        return false;
    }
    const AheadPiece& piece = ahead.front();
    if (piece.mobile != m_context.login.CurrentMobile()) {
        // Made for an earlier login: read again for this one.
        DropAhead(*task, ahead);
        return true;
    }
    const UploadRequest& request = piece.request.get();
    std::int64_t serviceLength = 0;
    const int result = m_context.service.SendUploadPiece(request, serviceLength);
    if (result == 1) {
        // The counter grows by the enciphered length of the piece, the same unit as the service
        // offset.
        task->bytesSinceRedraw += piece.end - request.beginOffset;
        task->serviceOffset = piece.end;
        if (piece.last) {
            Finished(task);
            return false;
        }
        // Only a stored piece leaves the pipeline; after a failure the same front request, kept by
        // its shared future, is sent again.
        ahead.pop_front();
    } else if (result == 3 && IsPartialLength(serviceLength, task->fileSize)) {
        // The pieces read ahead begin at offsets the service does not hold: read again from its length.
        task->serviceOffset = serviceLength;
        DropAhead(*task, ahead);
    } else {
        // A failure, or a length outside the file: the same piece goes again.
        Sleep(100ms);
    }
    return true;
}

void UploadList::ReadAhead(UploadTask& task, Pipeline& ahead)
{
    while (ahead.size() < kPiecesAhead && (ahead.empty() || !ahead.back().last)) {
        std::string piece(kPlainPiece, '\0');
        const std::size_t n = std::fread(piece.data(), 1, piece.size(), task.file);
        if (n == 0)
            return;
        piece.resize(n);
        // A short read or reaching the file size marks the last piece: a file of exactly 20478
        // bytes ends with a full second piece, since ftell then equals the size, so no empty third
        // piece is read.
        const bool last = n < static_cast<std::size_t>(kPlainPiece) || std::ftell(task.file) == task.fileSize;
        // Each piece begins where the previous one ends in enciphered offsets, so the pieces in
        // the pipeline stay consecutive.
        const std::int64_t begin = ahead.empty() ? task.serviceOffset.load() : ahead.back().end;
        std::string mobile = m_context.login.CurrentMobile();
        // The piece and its parameters are moved or copied into the job, so the pool's work does
        // not touch the task.
        auto prepare = [this, mobile, name = task.diskName, size = task.fileSize, begin,
                           piece = std::move(piece), last] {
            return m_context.service.PrepareUploadPiece(mobile, name, size, begin, piece, last ? 1 : 0);
        };
        ahead.push_back({ Pool().Submit(std::move(prepare)).share(),
            begin + CipherSize(static_cast<std::int64_t>(n)), last, std::move(mobile) });
    }
}

void UploadList::DropAhead(UploadTask& task, Pipeline& ahead)
{
    ahead.clear();
    // The file goes back to the plain offset of the service offset, so ReadAhead resumes exactly
    // where the service's bytes end.
    if (task.file)
        std::fseek(task.file, LocalOffset(task.serviceOffset), SEEK_SET);
}

void UploadList::WriteRow(const UploadTask& task)
{
    m_context.db.UpdateUploadRow(task.rowId, task.serviceOffset, task.state);
}

void UploadList::Close(UploadTask& task)
{
    if (task.file)
        std::fclose(task.file);
    task.file = nullptr;
}

void UploadList::Remove(const TaskPtr& task)
{
    if (Unlink(task))
        m_context.db.DeleteUploadRow(task->rowId);
}

void UploadList::Finished(const TaskPtr& task)
{
    Close(*task);
    Remove(task);
    // The reload callback is optional; an empty one is skipped.
    if (m_context.reloadFileList)
        m_context.reloadFileList();
}

void UploadList::LetGo(const TaskPtr& task)
{
    if (Release(task))
        m_context.db.DeleteUploadRow(task->rowId);
}

} // namespace clouddisk
