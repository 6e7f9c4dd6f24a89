// UploadQueueThread: turns queued paths into upload tasks, resolving each disk name with the name check.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace clouddisk {

class CloudLogin;
class TransferService;
class UploadList;
class UploadQueue;

class UploadQueueThread {
public:
    UploadQueueThread(UploadQueue& queue, UploadList& uploads, TransferService& service, CloudLogin& login);
    ~UploadQueueThread();
    UploadQueueThread(const UploadQueueThread&) = delete;
    UploadQueueThread& operator=(const UploadQueueThread&) = delete;

    void Start();
    void Stop();

private:
    void Run();
    bool Stopping();

    UploadQueue& m_queue;
    UploadList& m_uploads;
    TransferService& m_service;
    CloudLogin& m_login;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace clouddisk
