// RequestWorker: service requests off the window's thread, one thread each, results back on the window's
// thread.
#pragma once

#include "framework/DialogHandle.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cloudui {

// What a request needs must outlive the worker; the destructor waits for the requests still running.
class RequestWorker {
public:
    // Results are posted to the dialog behind `handle`; none arrives once it is destroyed.
    explicit RequestWorker(framework::DialogHandle handle);
    ~RequestWorker();
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;

    // Runs `request` on a new thread, then `done` with its result on the dialog's thread.
    void Run(std::function<int()> request, std::function<void(int)> done);
    // Requests started and not yet finished.
    int Running() const;

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinished();

    framework::DialogHandle m_handle;
    std::vector<Job> m_jobs;
};

} // namespace cloudui
