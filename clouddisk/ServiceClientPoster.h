// ServiceClientPoster: the cloud requests' POST through the service client, to the configured server.
#pragma once

#include "CloudPoster.h"

namespace net {
class ServiceClient;
}

namespace clouddisk {

class ServiceClientPoster : public CloudPoster {
public:
    // `client` must outlive the poster.
    explicit ServiceClientPoster(const net::ServiceClient& client);
    int Post(const std::string& path, std::string_view body, std::string& reply, bool multipart) override;

private:
    const net::ServiceClient& m_client;
};

} // namespace clouddisk
