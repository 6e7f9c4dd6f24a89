// ServiceClient: GET, POST and file downloads against the CA web service on libcurl.
#pragma once

#include <string>
#include <string_view>

struct ParamConfig;

namespace net {

// Time-outs of one request, in milliseconds. A send or receive time-out is the longest time without
// progress in that direction.
struct TransportTimeouts {
    long connectMs = 10000;
    long sendMs = 10000;
    long receiveMs = 20000;
};

// Loads and starts the transport library once per process (any thread; others wait); false when it cannot
// start. Requests start it themselves; a program calls it first to report a failure or to have it ready.
bool StartTransport();

// Each call runs on a libcurl handle of the calling thread, which keeps its connection open for the thread's
// next call; any number of instances may be used on any threads.
// Results of Get and Post: 0 when no transport error occurred, otherwise the curl code of the failure.
class ServiceClient {
public:
    // `config` is the process's parameter record; the request operations take host, port and paths
    // from it. It must outlive the client.
    explicit ServiceClient(ParamConfig& config);

    ParamConfig& Config() const { return *m_config; }
    // serverPort converted from decimal text, as at each request.
    int ServerPort() const;

    // GET of "path?params" (the "?" also when params is empty). The reply is filled only on status 200,
    // each 1024-byte piece up to its first zero byte; otherwise it is left as it was.
    int Get(const std::string& server, int port, const std::string& path, std::string_view params,
        std::string& reply) const;
    // POST of `body` (sent as given) to `path`. On status 200 the reply holds the first 102 400 bytes
    // of the body (a longer body is read to its end and cut there, at a character boundary).
    int Post(const std::string& server, int port, const std::string& path, std::string_view body,
        std::string& reply, bool multipart) const;
    // Downloads an http address to localPath: HEAD, then GET, up to ten tries each until status 200.
    // Returns 1 when the whole body was written, 0 otherwise (what was written so far stays).
    int DownloadToFile(const std::string& url, const std::string& localPath) const;

    // Test hooks: shorter time-outs for this client, or for every client created afterwards (until
    // reset with a default-constructed value).
    void SetTimeouts(const TransportTimeouts& timeouts) { m_timeouts = timeouts; }
    static void SetDefaultTimeouts(const TransportTimeouts& timeouts);
    const TransportTimeouts& Timeouts() const { return m_timeouts; }

private:
    ParamConfig* m_config;
    TransportTimeouts m_timeouts;
};

} // namespace net
