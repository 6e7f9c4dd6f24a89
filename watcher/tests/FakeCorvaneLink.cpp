// The recording link.
#include "FakeCorvaneLink.h"

namespace watchertest {

bool FakeCorvaneLink::IsCorvaneRunning()
{
    // running is atomic and read without the mutex; only the action list is locked.
    return running;
}

bool FakeCorvaneLink::StartCorvane()
{
    std::lock_guard guard(m_mutex);
    // "start" is recorded even when startSucceeds is false.
    m_actions.push_back("start");
    return startSucceeds;
}

void FakeCorvaneLink::NotifyCorvane(long lParam)
{
    std::lock_guard guard(m_mutex);
    m_actions.push_back("notify " + std::to_string(lParam));
}

std::vector<std::string> FakeCorvaneLink::Actions()
{
    std::lock_guard guard(m_mutex);
    // Returns a copy taken under the lock, so callers never see the list while it is being
    // appended to.
    return m_actions;
}

} // namespace watchertest
