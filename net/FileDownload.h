// FileDownload: one download of an http address to a local file (HEAD, then GET).
#pragma once

#include "net/ServiceClient.h"

#include <cstdint>
#include <string>

namespace platform {
class OpenFile;
}

namespace net {

class FileDownload {
public:
    static constexpr int kTries = 10;
    static constexpr std::int64_t kLargestDownload = 1048576000;
    static constexpr long kReadPiece = 10240;
    // How often a read that failed part-way is resumed (with a range request) before the download fails.
    static constexpr int kReadRetries = 3;

    explicit FileDownload(const TransportTimeouts& timeouts);
    // True when the whole body was written to localPath.
    bool Run(const std::string& url, const std::string& localPath);
    // The same into a file this process holds open: the body is written through its descriptor.
    bool Run(const std::string& url, platform::OpenFile& target);

private:
    // Writes to `target` when it is given, else to localPath, opened at the first byte.
    bool Fetch(const std::string& url, const std::string& localPath, platform::OpenFile* target);

    TransportTimeouts m_timeouts;
};

// Checks an address the way the downloader accepts it: http only, host up to 255 characters, user and
// password up to 127, path with query up to 2083.
bool IsAcceptedDownloadUrl(const std::string& url);

} // namespace net
