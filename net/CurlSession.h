// CurlSession: one libcurl handle with the service client's time-outs, headers and status reading.
#pragma once

#include "net/CurlLibrary.h"
#include "net/ServiceClient.h"

#include <chrono>
#include <string>
#include <vector>

namespace net {

class CurlSession {
public:
    CurlSession(const TransportTimeouts& timeouts, const std::string& userAgent);
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    // False when libcurl cannot be loaded or gives no handle.
    bool Valid() const { return m_curl != nullptr; }
    template <typename Value> void SetOption(CURLoption option, Value value)
    {
        m_library->easySetOption(m_curl, option, value);
    }
    // Replaces the extra header lines of the next transfers.
    void SetHeaders(const std::vector<std::string>& lines);
    // Runs one transfer. Returns the curl code; a transfer that made no progress for longer than its
    // send or receive time-out ends with CURLE_OPERATION_TIMEDOUT.
    int Perform();
    // Status of the last transfer's reply, 0 when none came.
    long Status() const;
    // Content-Length of the last reply, -1 when it was not announced.
    curl_off_t ContentLength() const;

private:
    static int OnSocket(void* self, curl_socket_t socket, curlsocktype purpose);
    static int OnProgress(
        void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow);

    const CurlLibrary* m_library = Curl();
    CURL* m_curl = nullptr;
    curl_slist* m_headers = nullptr;
    TransportTimeouts m_timeouts;
    std::chrono::steady_clock::time_point m_lastProgress;
    curl_off_t m_lastDown = 0;
    curl_off_t m_lastUp = 0;
    bool m_timedOut = false;
};

// The program file's name without its extension, the user agent of requests to the service.
std::string ApplicationName();

} // namespace net
