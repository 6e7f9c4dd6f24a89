// Downloads with HEAD and GET tries, the size limit and resumed reads.
#include "FileDownload.h"

#include "net/CurlSession.h"
#include "platform/OpenFile.h"
#include "platform/Text.h"

#include <cstdlib>
#include <memory>
#include <optional>

namespace net {
namespace {

constexpr const char* kUserAgent = "MyAppByKestrel";

// An address taken apart by libcurl; `parsed` is false when the library is missing or the address does not
// parse.
class UrlParts {
public:
    explicit UrlParts(const std::string& url)
    {
        if (!m_library || !(m_handle = m_library->urlNew()))
            return;
        parsed
            = m_library->urlSet(m_handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    }
    ~UrlParts()
    {
        if (m_handle)
            m_library->urlCleanup(m_handle);
    }
    UrlParts(const UrlParts&) = delete;
    UrlParts& operator=(const UrlParts&) = delete;

    // The part, or nullopt when it is absent.
    std::optional<std::string> Part(CURLUPart part) const
    {
        char* value = nullptr;
        if (m_library->urlGet(m_handle, part, &value, 0) != CURLUE_OK)
            return std::nullopt;
        std::string text(value);
        m_library->free(value);
        return text;
    }
    // The part's length, 0 when it is absent.
    long Length(CURLUPart part) const { return static_cast<long>(Part(part).value_or(std::string()).size()); }

    bool parsed = false;

private:
    const CurlLibrary* m_library = Curl();
    CURLU* m_handle = nullptr;
};

// Writes a 200 (or, when resuming, 206) body to the local file, which is opened at the first byte unless
// the caller holds it open already.
struct BodyWriter {
    CurlSession* session;
    const std::string* path;
    platform::OpenFile* file = nullptr;
    std::optional<platform::OpenFile> opened {};
    std::int64_t written = 0;
    bool resuming = false;
    bool failed = false;
    bool started = false;
    std::int64_t rangeStart = -1; // first byte of a 206 answer, from its Content-Range

    // Reads "Content-Range: bytes N-M/T" from the header lines of each answer.
    static std::size_t Header(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* w = static_cast<BodyWriter*>(self);
        const std::string_view line(data, size * count);
        constexpr std::string_view kName = "content-range:";
        if (line.size() > kName.size() && platform::EqualsNoCase(line.substr(0, kName.size()), kName)) {
            std::string_view value = platform::TrimSpaces(line.substr(kName.size()));
            if (value.rfind("bytes ", 0) == 0)
                w->rangeStart = std::atoll(std::string(value.substr(6)).c_str());
        } else if (line.rfind("HTTP/", 0) == 0) {
            w->rangeStart = -1;
        }
        return size * count;
    }

    bool Open()
    {
        if (!file && (opened = platform::OpenFile::CreateOrTruncate(*path)))
            file = &*opened;
        return file != nullptr;
    }

    // Starts the file over when a resumed request gets the whole body again.
    bool Restart()
    {
        written = 0;
        return Open() && file->Truncate();
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* w = static_cast<BodyWriter*>(self);
        const std::size_t length = size * count;
        const long status = w->session->Status();
        if (status != 200 && !(w->resuming && status == 206))
            return length;
        if (!w->started) {
            w->started = true;
            const curl_off_t announced = w->session->ContentLength();
            if (announced > FileDownload::kLargestDownload - (status == 206 ? w->written : 0)) {
                w->failed = true;
                return 0;
            }
            // A part must continue exactly where the file ends.
            if (status == 206 && w->rangeStart != w->written) {
                w->failed = true;
                return 0;
            }
            if (!(status == 200 && w->resuming ? w->Restart() : w->Open())) {
                w->failed = true;
                return 0;
            }
        }
        if (w->written + static_cast<std::int64_t>(length) > FileDownload::kLargestDownload
            || !w->file->Write(std::string_view(data, length))) {
            w->failed = true;
            return 0;
        }
        w->written += static_cast<std::int64_t>(length);
        return length;
    }
};

bool IsReadFailure(int rc)
{
    return rc == CURLE_PARTIAL_FILE || rc == CURLE_RECV_ERROR || rc == CURLE_OPERATION_TIMEDOUT
        || rc == CURLE_GOT_NOTHING;
}

} // namespace

bool IsAcceptedDownloadUrl(const std::string& url)
{
    const UrlParts parts(url);
    if (!parts.parsed || parts.Part(CURLUPART_SCHEME) != "http")
        return false;
    const long query = parts.Length(CURLUPART_QUERY);
    return parts.Length(CURLUPART_HOST) <= 255 && parts.Length(CURLUPART_USER) <= 127
        && parts.Length(CURLUPART_PASSWORD) <= 127
        && parts.Length(CURLUPART_PATH) + (query > 0 ? 1 + query : 0) <= 2083;
}

FileDownload::FileDownload(const TransportTimeouts& timeouts)
    : m_timeouts(timeouts)
{
}

bool FileDownload::Run(const std::string& url, const std::string& localPath)
{
    return Fetch(url, localPath, nullptr);
}

bool FileDownload::Run(const std::string& url, platform::OpenFile& target)
{
    static const std::string kNoPath;
    return target.IsOpen() && Fetch(url, kNoPath, &target);
}

bool FileDownload::Fetch(const std::string& url, const std::string& localPath, platform::OpenFile* target)
{
    if (!IsAcceptedDownloadUrl(url))
        return false;
    CurlSession session(m_timeouts, kUserAgent);
    if (!session.Valid())
        return false;
    session.SetOption(CURLOPT_URL, url.c_str());
    session.SetOption(CURLOPT_PROTOCOLS_STR, "http");
    session.SetOption(CURLOPT_BUFFERSIZE, kReadPiece);
    session.SetHeaders({ "Cache-Control: no-cache", "Pragma: no-cache" });

    // HEAD until 200; its announced length is checked against the limit.
    session.SetOption(CURLOPT_NOBODY, 1L);
    bool headOk = false;
    for (int i = 0; i < kTries && !headOk; ++i)
        headOk = session.Perform() == CURLE_OK && session.Status() == 200;
    if (!headOk || session.ContentLength() > kLargestDownload)
        return false;

    session.SetOption(CURLOPT_HTTPGET, 1L);
    BodyWriter writer { &session, &localPath, target };
    session.SetOption(CURLOPT_WRITEFUNCTION, &BodyWriter::Write);
    session.SetOption(CURLOPT_WRITEDATA, static_cast<void*>(&writer));
    session.SetOption(CURLOPT_HEADERFUNCTION, &BodyWriter::Header);
    session.SetOption(CURLOPT_HEADERDATA, static_cast<void*>(&writer));
    int rc = CURLE_OK;
    bool gotOk = false;
    for (int i = 0; i < kTries && !gotOk; ++i) {
        rc = session.Perform();
        gotOk = session.Status() == 200;
    }
    if (!gotOk)
        return false;

    // A read that failed part-way continues from the bytes already written.
    for (int retry = 0; rc != CURLE_OK && !writer.failed && IsReadFailure(rc) && retry < kReadRetries;
         ++retry) {
        writer.resuming = true;
        writer.started = false;
        const std::string range = std::to_string(writer.written) + "-";
        session.SetOption(CURLOPT_RANGE, range.c_str());
        rc = session.Perform();
        const long status = session.Status();
        if (status != 200 && status != 206)
            return false;
    }
    if (rc != CURLE_OK || writer.failed)
        return false;
    // An empty body still creates the file.
    return writer.Open();
}

} // namespace net
