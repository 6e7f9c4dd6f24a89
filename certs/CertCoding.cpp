// The buffer conventions of the service reply decoder and the control's encoder over crypto's Base64.
#include "CertCoding.h"

#include "config/Log.h"
#include "crypto/Base64.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace certs {

int Base64Decode(const char* text, std::size_t length, unsigned char* out, std::size_t* size)
{
    if (!text || !size)
        return 0;
    // Without a buffer the capacity is 0, so nothing is copied and only *size reports the decoded
    // length.
    const std::size_t capacity = out ? *size : 0;
    const std::string bytes = crypto::Base64DecodeGroups(std::string_view(text, length));
    // Copies what fits, but *size still gets the full count. For example, 10 decoded bytes with
    // capacity 8 copy 8 bytes, set *size to 10 and return 0.
    if (capacity > 0)
        std::memcpy(out, bytes.data(), std::min(bytes.size(), capacity));
    *size = bytes.size();
    if (!out)
        return 0;
    if (bytes.size() > capacity) {
        WriteLog("Base64Decode overflow");
        return 0;
    }
    return 1;
}

int encodeCertFile(const unsigned char* data, std::size_t length, char* out, std::size_t capacity)
{
    if (!out || (length > 0 && !data))
        return -1;
    const std::optional<std::string> text
        = crypto::Base64EncodeLines(std::string_view(reinterpret_cast<const char*>(data), length));
    // `>=` keeps one byte for the NUL, so a text exactly `capacity` long is refused.
    if (!text || text->size() >= capacity)
        return -1;
    std::memcpy(out, text->c_str(), text->size() + 1);
    return static_cast<int>(text->size());
}

} // namespace certs
