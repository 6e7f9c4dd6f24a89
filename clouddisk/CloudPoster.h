// CloudPoster: the one transport call the cloud requests need, a POST to a path of the configured server.
#pragma once

#include <string>
#include <string_view>

namespace clouddisk {

class CloudPoster {
public:
    virtual ~CloudPoster() = default;
    // 0 when no transport error occurred; `reply` is filled only on status 200.
    virtual int Post(const std::string& path, std::string_view body, std::string& reply, bool multipart) = 0;
};

} // namespace clouddisk
