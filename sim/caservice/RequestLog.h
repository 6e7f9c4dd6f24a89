// RequestLog: the last requests the stand-in received, for tests to inspect.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace caservice {

struct LoggedRequest {
    std::string method;
    std::string path;
    std::string target; // the request target as sent, query included
    std::string userAgent;
    std::string contentType;
    std::string body; // POST body, its first kBodyKept bytes
    int clientPort = 0; // the client's end of the connection: requests on one connection share it
};

class RequestLog {
public:
    static constexpr std::size_t kKept = 200;
    static constexpr std::size_t kBodyKept = 4096;

    // Keeps the first kBodyKept bytes of `body` as the request's body.
    void Add(LoggedRequest request, std::string_view body);
    // The requests of `path` (all when empty), oldest first.
    std::vector<LoggedRequest> Find(const std::string& path) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_requests;
};

} // namespace caservice
