// The poll loop: one reading, then a wait that the destructor can cut short.
#include "watcher/PollThread.h"

namespace watcher {

PollThread::PollThread(
    std::unique_ptr<KeyQuery> query, std::unique_ptr<CorvaneLink> link, std::chrono::milliseconds interval)
    : m_query(std::move(query))
    , m_link(std::move(link))
    , m_watcher(*m_link)
    , m_interval(interval)
    , m_thread([this] { Run(); })
{
}

PollThread::~PollThread()
{
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PollThread::Run()
{
    for (;;) {
        try {
            m_watcher.OnAnswer(m_query->QueryUsbKey());
        } catch (...) {
            // A reading that fails in any way keeps the state; the thread goes on.
        }
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, m_interval, [this] { return m_stopping; }))
            return;
    }
}

} // namespace watcher
