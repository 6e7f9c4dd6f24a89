// libcurl set-up shared by requests and downloads.
#include "CurlSession.h"

#include "net/ThreadHandle.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace net {

bool StartTransport()
{
    // Loads libcurl on the first call; true only once its entry points are bound and its global
    // init succeeded.
    return Curl() != nullptr;
}

std::string ApplicationName()
{
    std::string name = platform::BaseName(platform::ProgramPath());
    // Only the last extension goes, and only past the first character: "tool.bin" gives "tool",
    // "a.b.c" gives "a.b", ".hidden" stays as it is.
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

CurlSession::CurlSession(const TransportTimeouts& timeouts, const std::string& userAgent)
    : m_timeouts(timeouts)
{
    // m_library is set by its member initialiser before this body; without a library or a handle
    // the session stays invalid and no option is set.
    if (!m_library || !(m_curl = AcquireHandle(*m_library)))
        return;
    // NOSIGNAL keeps libcurl from using signals for its time-outs, which matters in a threaded
    // program.
    SetOption(CURLOPT_NOSIGNAL, 1L);
    SetOption(CURLOPT_USERAGENT, userAgent.c_str());
    SetOption(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    // Progress calls must be on for OnProgress to run, with this session as its data, since it
    // enforces the send and receive time-outs.
    SetOption(CURLOPT_NOPROGRESS, 0L);
    SetOption(CURLOPT_XFERINFOFUNCTION, &CurlSession::OnProgress);
    SetOption(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    SetOption(CURLOPT_SOCKOPTFUNCTION, &CurlSession::OnSocket);
}

CurlSession::~CurlSession()
{
    if (!m_curl)
        return;
    // The handle lets go of the header list before it is freed.
    ReleaseHandle(*m_library, m_curl);
    m_library->slistFreeAll(m_headers);
}

void CurlSession::SetHeaders(const std::vector<std::string>& lines)
{
    curl_slist* list = nullptr;
    for (const std::string& line : lines)
        list = m_library->slistAppend(list, line.c_str());
    // The new list goes to the handle before the old one is freed, so the handle never holds a
    // freed list.
    SetOption(CURLOPT_HTTPHEADER, list);
    m_library->slistFreeAll(m_headers);
    m_headers = list;
}

int CurlSession::Perform()
{
    // Each transfer starts its stall clock and byte counts afresh, so an earlier transfer's quiet
    // time is not charged to this one.
    m_lastProgress = std::chrono::steady_clock::now();
    m_lastDown = 0;
    m_lastUp = 0;
    m_timedOut = false;
    CURLcode rc = m_library->easyPerform(m_curl);
    // Only an abort that OnProgress caused by a stall becomes a time-out; other aborts pass
    // through unchanged.
    if (rc == CURLE_ABORTED_BY_CALLBACK && m_timedOut)
        return CURLE_OPERATION_TIMEDOUT;
    return rc;
}

long CurlSession::Status() const
{
    long status = 0;
    // status stays 0 when no reply came.
    m_library->easyGetInfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

curl_off_t CurlSession::ContentLength() const
{
    curl_off_t length = -1;
    // length stays -1 when no length was announced.
    m_library->easyGetInfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
}

int CurlSession::OnSocket(void*, curl_socket_t socket, curlsocktype)
{
    // A kept connection outlives the request: started programs must not inherit it.
    return platform::KeepFromChildren(socket) ? CURL_SOCKOPT_OK : CURL_SOCKOPT_ERROR;
}

int CurlSession::OnProgress(void* self, curl_off_t, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
{
    auto* session = static_cast<CurlSession*>(self);
    const auto now = std::chrono::steady_clock::now();
    // Stalls are counted from the start of the transfer or the last byte that moved.
    if (downNow != session->m_lastDown || upNow != session->m_lastUp) {
        session->m_lastProgress = now;
        session->m_lastDown = downNow;
        session->m_lastUp = upNow;
        return 0;
    }
    // The send limit applies while bytes remain to send, the receive limit afterwards: an upload
    // of 1000 bytes at 400 uses sendMs, at 1000 receiveMs.
    const long limit = upNow < upTotal ? session->m_timeouts.sendMs : session->m_timeouts.receiveMs;
    const auto stalled
        = std::chrono::duration_cast<std::chrono::milliseconds>(now - session->m_lastProgress).count();
    // With receiveMs 5000, a transfer quiet for 5001 ms is aborted; the nonzero return makes
    // libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Perform turns into a time-out.
    if (stalled > limit) {
        session->m_timedOut = true;
        return 1;
    }
    return 0;
}

} // namespace net
