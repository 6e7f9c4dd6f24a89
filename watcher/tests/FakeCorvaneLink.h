// A recording stand-in for the link to the main program.
#pragma once

#include "watcher/CorvaneLink.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace watchertest {

// Records "start" and "notify <lParam>" in order; thread-safe.
class FakeCorvaneLink : public watcher::CorvaneLink {
public:
    std::atomic<bool> running = false;
    std::atomic<bool> startSucceeds = true;

    bool IsCorvaneRunning() override;
    bool StartCorvane() override;
    void NotifyCorvane(long lParam) override;
    std::vector<std::string> Actions();

private:
    std::mutex m_mutex;
    std::vector<std::string> m_actions;
};

} // namespace watchertest
