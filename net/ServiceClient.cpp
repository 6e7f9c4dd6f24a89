// GET and POST requests to the service host.
#include "ServiceClient.h"

#include "config/ParamConfig.h"
#include "crypto/Hex.h"
#include "crypto/Wipe.h"
#include "net/CurlSession.h"
#include "net/FileDownload.h"
#include "net/HostText.h"
#include "net/JsonReply.h"
#include "platform/Text.h"

#include <mutex>

namespace net {
namespace {

constexpr std::size_t kReadPiece = 1024;
constexpr std::size_t kLargestPostReply = 102400;
// GET replies have no limit of their own; this bound only keeps a runaway reply from eating memory.
constexpr std::size_t kLargestGetReply = 16 * 1024 * 1024;
constexpr const char* kFormType = "Content-Type: application/x-www-form-urlencoded";
constexpr const char* kMultipartType = "Content-Type: multipart/form-data;";

// Collects a 200 reply body: in GET mode each 1024-byte piece up to its first zero byte, in POST mode
// every byte. Stops reading once `limit` bytes are kept (plus a few to find the character boundary).
struct ReplyCollector {
    CurlSession* session;
    bool stopAtZero;
    std::size_t limit;
    std::string body;
    std::size_t offset = 0;
    bool zeroInPiece = false;
    bool accepted = false;
    bool truncated = false;

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* c = static_cast<ReplyCollector*>(self);
        const std::size_t length = size * count;
        if (c->offset == 0) {
            c->accepted = c->session->Status() == 200;
            const curl_off_t announced = c->session->ContentLength();
            if (c->accepted && announced > 0)
                c->body.reserve(std::min(static_cast<std::size_t>(announced), c->limit + 3));
        }
        if (!c->accepted) {
            c->offset += length;
            return length;
        }
        // Piece by piece: the part of each 1024-byte piece that is kept.
        for (std::size_t i = 0; i < length;) {
            const std::size_t inPiece = c->offset % kReadPiece;
            if (inPiece == 0)
                c->zeroInPiece = false;
            const std::size_t run = std::min(length - i, kReadPiece - inPiece);
            std::string_view kept(data + i, run);
            if (c->stopAtZero) {
                const std::size_t zero = c->zeroInPiece ? 0 : kept.find('\0');
                if (zero != std::string_view::npos) {
                    kept = kept.substr(0, zero);
                    c->zeroInPiece = true;
                }
            }
            const std::size_t room = c->limit + 3 - c->body.size();
            if (kept.size() > room) {
                c->body.append(kept.substr(0, room));
                c->truncated = true;
                return 0;
            }
            c->body.append(kept);
            i += run;
            c->offset += run;
        }
        return length;
    }

    // The kept text: cut to the limit without splitting a character.
    std::string Text() const
    {
        if (body.size() <= limit)
            return body;
        return std::string(platform::CutToByteWidth(body, limit));
    }
};

// The request target as sent: bytes that would break the request line (controls, space, DEL) are
// percent-encoded; everything else, Chinese text too, leaves as it is.
std::string RequestTarget(std::string_view target)
{
    std::string out;
    out.reserve(target.size());
    for (unsigned char c : target) {
        if (c <= 0x20 || c == 0x7F) {
            out.push_back('%');
            out.push_back(crypto::HexDigit(c >> 4));
            out.push_back(crypto::HexDigit(c));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int Request(const TransportTimeouts& timeouts, const std::string& server, int port, const std::string& target,
    const std::string& contentType, const std::string_view* body, bool stopAtZero, std::size_t limit,
    std::string& reply)
{
    CurlSession session(timeouts, ApplicationName());
    if (!session.Valid())
        return CURLE_FAILED_INIT;
    const std::string url = "http://" + server + "/";
    std::string requestTarget = RequestTarget(target);
    const crypto::WipeOnExit wipe { requestTarget };
    session.SetOption(CURLOPT_URL, url.c_str());
    session.SetOption(CURLOPT_PORT, static_cast<long>(port));
    session.SetOption(CURLOPT_REQUEST_TARGET, requestTarget.c_str());
    session.SetHeaders({ contentType, "Expect:" });
    if (body) {
        session.SetOption(CURLOPT_POST, 1L);
        session.SetOption(CURLOPT_POSTFIELDS, body->data());
        session.SetOption(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    ReplyCollector collector { &session, stopAtZero, limit, {} };
    session.SetOption(CURLOPT_WRITEFUNCTION, &ReplyCollector::Write);
    session.SetOption(CURLOPT_WRITEDATA, static_cast<void*>(&collector));

    int rc = session.Perform();
    // A reply cut at its limit ended the transfer on purpose.
    if (rc == CURLE_WRITE_ERROR && collector.truncated)
        rc = CURLE_OK;
    if (rc != CURLE_OK)
        return rc;
    if (session.Status() == 200)
        reply = Utf8ToHost(collector.Text());
    return 0;
}

std::mutex g_defaultsMutex;
TransportTimeouts g_defaults;

} // namespace

void ServiceClient::SetDefaultTimeouts(const TransportTimeouts& timeouts)
{
    std::lock_guard lock(g_defaultsMutex);
    g_defaults = timeouts;
}

ServiceClient::ServiceClient(ParamConfig& config)
    : m_config(&config)
{
    std::lock_guard lock(g_defaultsMutex);
    m_timeouts = g_defaults;
}

int ServiceClient::ServerPort() const
{
    return ConvertCode(m_config->serverPort);
}

int ServiceClient::Get(const std::string& server, int port, const std::string& path, std::string_view params,
    std::string& reply) const
{
    // Parameters may hold passwords: every copy made here is wiped.
    std::string query = HostToUtf8(params);
    std::string target = crypto::JoinedSecret({ path, "?", query });
    const crypto::WipeOnExit wipe { query, target };
    return Request(m_timeouts, server, port, target, kFormType, nullptr, true, kLargestGetReply, reply);
}

int ServiceClient::Post(const std::string& server, int port, const std::string& path, std::string_view body,
    std::string& reply, bool multipart) const
{
    // Sent from the caller's buffer: the transport makes no copy of the body.
    return Request(m_timeouts, server, port, path, multipart ? kMultipartType : kFormType, &body, false,
        kLargestPostReply, reply);
}

int ServiceClient::DownloadToFile(const std::string& url, const std::string& localPath) const
{
    return FileDownload(m_timeouts).Run(url, localPath) ? 1 : 0;
}

} // namespace net
