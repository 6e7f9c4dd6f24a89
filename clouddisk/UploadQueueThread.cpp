// The upload queue consumer: every 100 ms, all queued paths in order.
#include "UploadQueueThread.h"

#include "CloudLogin.h"
#include "DiskName.h"
#include "TransferService.h"
#include "UploadList.h"
#include "UploadQueue.h"

namespace clouddisk {

UploadQueueThread::UploadQueueThread(
    UploadQueue& queue, UploadList& uploads, TransferService& service, CloudLogin& login)
    : m_queue(queue)
    , m_uploads(uploads)
    , m_service(service)
    , m_login(login)
{
}

UploadQueueThread::~UploadQueueThread()
{
    Stop();
}

void UploadQueueThread::Start()
{
    std::lock_guard guard(m_lock);
    // A second Start while the thread runs does nothing.
    if (m_thread.joinable())
        return;
    // Clearing the flag lets Start run the thread again after a Stop.
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
}

void UploadQueueThread::Stop()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    // Notifying wakes the 100 ms wait at once instead of at its timeout.
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool UploadQueueThread::Stopping()
{
    std::lock_guard guard(m_lock);
    return m_stopping;
}

void UploadQueueThread::Run()
{
    for (;;) {
        // Every queued path is handled before the thread waits again.
        while (std::optional<std::string> path = m_queue.Take()) {
            const std::string mobile = m_login.CurrentMobile();
            std::optional<std::string> name = ResolveDiskName(*path, [&](const std::string& candidate) {
                // A name still being uploaded is taken too: two files must not share the service's pieces.
                return !Stopping()
                    && (m_uploads.HasDiskName(candidate) || m_service.CheckFileName(mobile, candidate) == 1);
            });
            if (Stopping())
                return;
            // A path without a resolved name is dropped, and the result of AddUploadTask is not
            // looked at.
            if (name)
                m_uploads.AddUploadTask(*path, *name);
        }
        std::unique_lock lock(m_lock);
        // The wait returns true only when stopping was set; a timeout returns false and the queue
        // is read again.
        if (m_wake.wait_for(lock, std::chrono::milliseconds(100), [&] { return m_stopping; }))
            return;
    }
}

} // namespace clouddisk
