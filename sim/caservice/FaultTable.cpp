// Faults per path with use counts.
#include "FaultTable.h"

#include <chrono>

namespace caservice {

void FaultTable::Set(const std::string& path, const Fault& fault)
{
    std::lock_guard lock(m_mutex);
    // Replaces any earlier fault of this path, including its remaining after and times counts.
    m_faults[path] = fault;
}

void FaultTable::Clear(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    if (path.empty())
        m_faults.clear();
    else
        m_faults.erase(path);
}

std::optional<Fault> FaultTable::Take(const std::string& path, const std::string& method)
{
    std::lock_guard lock(m_mutex);
    auto it = m_faults.find(path);
    // A fault bound to another method neither applies nor spends any of its counts.
    if (it == m_faults.end() || (!it->second.method.empty() && it->second.method != method))
        return std::nullopt;
    // after counts down first. With after=2 and times=1, the first two matching requests pass
    // normally, the third gets the fault, and the entry is then removed.
    if (it->second.after > 0) {
        --it->second.after;
        return std::nullopt;
    }
    Fault fault = it->second;
    // A times of -1 is never decremented, so such a fault stays until Clear. The copy taken above
    // is returned, so erasing the entry does not touch it.
    if (it->second.times > 0 && --it->second.times == 0)
        m_faults.erase(it);
    return fault;
}

void FaultTable::Delay(int ms)
{
    std::unique_lock lock(m_mutex);
    // wait_for releases the mutex while waiting, so other threads can Set or Take meanwhile. It
    // returns after ms, or at once when m_stopping is already or becomes true.
    m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void FaultTable::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the same mutex the waiters use, so a Delay that checks the
        // predicate cannot miss the notification.
        m_stopping = true;
    }
    m_stopped.notify_all();
}

} // namespace caservice
