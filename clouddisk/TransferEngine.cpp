// The file area's engine: one service, the two lists and the queue thread, started and stopped together.
#include "TransferEngine.h"

namespace clouddisk {

// The service is built from m_config and m_poster, so both must already be constructed, which
// means they are declared before m_service. Only the upload list is given a completion hook.
TransferEngine::TransferEngine(
    const ParamConfig& config, CloudLogin& login, CloudFileList& files, TransferDb& db)
    : m_config(config)
    , m_service(m_config, m_poster, files)
    , m_uploads({ m_service, db, login, files, [this] { UploadCompleted(); } })
    , m_downloads({ m_service, db, login, files, {} })
    , m_queueThread(m_queue, m_uploads, m_service, login)
{
}

TransferEngine::~TransferEngine()
{
    Stop();
}

void TransferEngine::Start()
{
    m_uploads.Start();
    m_downloads.Start();
    // The queue thread, which was given the upload list, starts only after both lists are running.
    m_queueThread.Start();
}

void TransferEngine::Stop()
{
    // This reverses Start: the queue thread stops first, so it no longer touches the upload list
    // while that list stops.
    m_queueThread.Stop();
    m_uploads.Stop();
    m_downloads.Stop();
}

void TransferEngine::SetUploadCompleted(std::function<void()> callback)
{
    std::lock_guard guard(m_lock);
    m_completed = std::move(callback);
}

void TransferEngine::UploadCompleted()
{
    std::function<void()> callback;
    {
        std::lock_guard guard(m_lock);
        callback = m_completed;
    }
    // The callback is copied under the lock and called outside it, on an upload worker thread, so
    // it may call SetUploadCompleted without deadlock.
    if (callback)
        callback();
}

} // namespace clouddisk
