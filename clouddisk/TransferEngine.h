// TransferEngine: the cloud service and the transfer lists of the file area, as long as the program runs.
#pragma once

#include "CloudService.h"
#include "DownloadList.h"
#include "ServiceClientPoster.h"
#include "UploadList.h"
#include "UploadQueue.h"
#include "UploadQueueThread.h"
#include "config/ParamConfig.h"
#include "net/ServiceClient.h"

#include <functional>
#include <mutex>

namespace clouddisk {

class CloudFileList;
class CloudLogin;
class TransferDb;

class TransferEngine {
public:
    // `login`, `files` and `db` must outlive the engine (in the program: the process-wide ones).
    TransferEngine(const ParamConfig& config, CloudLogin& login, CloudFileList& files, TransferDb& db);
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Lists the stored tasks and starts the workers and the queue thread; they run while logged in.
    void Start();
    // Stops every thread; each worker first writes its task's state to the row.
    void Stop();

    // Called on an upload worker after a file was stored completely.
    void SetUploadCompleted(std::function<void()> callback);

    CloudService& Service() { return m_service; }
    UploadList& Uploads() { return m_uploads; }
    DownloadList& Downloads() { return m_downloads; }
    UploadQueue& Queue() { return m_queue; }

private:
    void UploadCompleted();

    ParamConfig m_config;
    net::ServiceClient m_client { m_config };
    ServiceClientPoster m_poster { m_client };
    CloudService m_service;
    std::mutex m_lock;
    std::function<void()> m_completed;
    UploadList m_uploads;
    DownloadList m_downloads;
    UploadQueue m_queue;
    UploadQueueThread m_queueThread;
};

} // namespace clouddisk
