// Fault: what the stand-in does wrong on one path, set by the admin endpoints.
#pragma once

#include <optional>
#include <string>

namespace caservice {

struct Fault {
    std::string method; // only requests of this method ("GET", "HEAD", "POST"); empty = any
    int times = -1; // requests it still applies to; -1 = every request
    int after = 0; // requests answered normally before it applies
    int delayMs = 0; // wait before answering
    int status = 0; // answer with this status and a short text body instead
    bool head405 = false; // answer HEAD requests with 405
    bool dropMidBody = false; // announce the full length, send half the body, close the connection
    bool notJson = false; // replace the body by text that is not JSON
    long zeroAt = -1; // insert a zero byte at this offset of the body
    long oversizeTo = 0; // pad the body with spaces up to this many bytes
    long chunkBytes = 0; // send the body chunked, this many bytes a chunk
    long long announceLength = -1; // a download's HEAD answer announces this Content-Length
    std::optional<std::string> body; // replace the body by these bytes
};

} // namespace caservice
