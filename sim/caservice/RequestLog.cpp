// A bounded log of received requests.
#include "RequestLog.h"

namespace caservice {

void RequestLog::Add(LoggedRequest request, std::string_view body)
{
    // The body is truncated to its first kBodyKept (4096) bytes before the lock is taken, so the
    // copy happens outside the critical section.
    request.body = body.substr(0, kBodyKept);
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
    // The log never holds more than kKept (200) entries: the 201st Add drops the oldest.
    if (m_requests.size() > kKept)
        m_requests.pop_front();
}

std::vector<LoggedRequest> RequestLog::Find(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<LoggedRequest> found;
    // Matching entries are copied out under the lock, so the caller gets a snapshot that later Add
    // or Clear calls do not change.
    for (const LoggedRequest& request : m_requests)
        if (path.empty() || request.path == path)
            found.push_back(request);
    return found;
}

void RequestLog::Clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

} // namespace caservice
