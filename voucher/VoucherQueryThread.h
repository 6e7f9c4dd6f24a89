// VoucherQueryThread: the voucher page's query on a thread of its own, so that the window stays responsive.
#pragma once

#include "VoucherPage.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace voucher {

// Threading: the page belongs to the worker while a query runs. The callbacks run on the worker; the
// owner reads Page() only after onFinished has been called and before it starts the next query.
class VoucherQueryThread {
public:
    // Each change of the display state or the status text, in order.
    using Progress = std::function<void(VoucherPage::DisplayState state, const std::string& status)>;
    // Once at the end of each query, with the final state (QUERYING when it was stopped).
    using Finished = std::function<void(VoucherPage::DisplayState state)>;

    VoucherQueryThread(
        VoucherService& service, VoucherPage::Clock clock, Progress onProgress, Finished onFinished);
    // Stops the query and waits for the worker: at most for a request under way.
    ~VoucherQueryThread();
    VoucherQueryThread(const VoucherQueryThread&) = delete;
    VoucherQueryThread& operator=(const VoucherQueryThread&) = delete;

    // Starts the query of the period at list position `periodIndex`. The previous query must have finished.
    void Start(int periodIndex, bool useCache);
    // Ends the wait before the first attempt at once and makes no further attempt.
    void Stop();

    const VoucherPage& Page() const { return m_page; }

private:
    void Wait(std::chrono::milliseconds duration);

    Progress m_onProgress;
    Finished m_onFinished;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop { false };
    VoucherPage m_page;
    std::thread m_worker;
};

} // namespace voucher
