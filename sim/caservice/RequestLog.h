// RequestLog: the last requests the stand-in received, for tests to inspect.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace caservice {

struct LoggedRequest {
    std::string method;
    std::string path;
    std::string target; // the request target as sent, query included
    std::string userAgent;
    std::string contentType;
    std::string body; // POST body, its first kBodyKept bytes
};

class RequestLog {
public:
    static constexpr std::size_t kKept = 200;
    static constexpr std::size_t kBodyKept = 4096;

    void Add(LoggedRequest request);
    // The requests of `path` (all when empty), oldest first.
    std::vector<LoggedRequest> Find(const std::string& path) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_requests;
};

} // namespace caservice
