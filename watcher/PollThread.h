// The poll thread: asks the control at once, then after every interval, and feeds the watcher.
#pragma once

#include "watcher/CorvaneLink.h"
#include "watcher/KeyQuery.h"
#include "watcher/KeyWatcher.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace watcher {

inline constexpr std::chrono::milliseconds kPollInterval { 5000 };

// Ownership: the thread owns the control and the link from the start; nobody else calls them.
// A failing or throwing query counts as an empty answer and never ends the thread.
class PollThread {
public:
    PollThread(std::unique_ptr<KeyQuery> query, std::unique_ptr<CorvaneLink> link,
        std::chrono::milliseconds interval = kPollInterval);
    // Stops the thread: a call in progress finishes, the wait between calls is cut short.
    ~PollThread();
    PollThread(const PollThread&) = delete;
    PollThread& operator=(const PollThread&) = delete;

private:
    void Run();

    std::unique_ptr<KeyQuery> m_query;
    std::unique_ptr<CorvaneLink> m_link;
    KeyWatcher m_watcher;
    std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace watcher
