// The pool's threads and its job queue.
#include "PiecePool.h"

namespace clouddisk {

PiecePool::~PiecePool()
{
    // The threads run Run on this object, so they are joined before it goes away.
    Stop();
}

void PiecePool::Start(int threads)
{
    std::lock_guard guard(m_lock);
    // A second Start while threads exist does nothing, so the thread count cannot grow.
    if (!m_threads.empty())
        return;
    m_stopping = false;
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Run(); });
}

void PiecePool::Stop()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        // Queued jobs are taken out under the lock and destroyed after it is released, at the end
        // of Stop, without running.
        dropped.swap(m_jobs);
    }
    m_wake.notify_all();
    // Each join waits for the job its thread is running, if any.
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void PiecePool::Push(std::function<void()> job)
{
    {
        std::lock_guard guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void PiecePool::Run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_lock);
            // The predicate covers spurious wake-ups and a notify sent before this thread waited.
            m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
            // Stopping wins over jobs still queued.
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs outside the lock, so other threads can take jobs meanwhile.
        job();
    }
}

} // namespace clouddisk
