// PiecePool: a few threads that encode or fetch pieces ahead of the transfer workers.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace clouddisk {

// Jobs run in the order they were submitted. A job must not wait for another job. Jobs still queued when the
// pool stops are dropped (their futures report a broken promise), so stop it only once nobody waits.
class PiecePool {
public:
    PiecePool() = default;
    ~PiecePool();
    PiecePool(const PiecePool&) = delete;
    PiecePool& operator=(const PiecePool&) = delete;

    // Starts `threads` threads unless running.
    void Start(int threads);
    // Lets the running jobs finish and joins the threads.
    void Stop();

    template <class Job> std::future<std::invoke_result_t<Job>> Submit(Job job)
    {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job>()>>(std::move(job));
        std::future<std::invoke_result_t<Job>> result = task->get_future();
        Push([task] { (*task)(); });
        return result;
    }

private:
    void Push(std::function<void()> job);
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace clouddisk
