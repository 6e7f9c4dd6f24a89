// POSTs of the cloud requests through net::ServiceClient.
#include "ServiceClientPoster.h"

#include "config/ParamConfig.h"
#include "net/ServiceClient.h"

namespace clouddisk {

ServiceClientPoster::ServiceClientPoster(const net::ServiceClient& client)
    : m_client(client)
{
}

int ServiceClientPoster::Post(
    const std::string& path, std::string_view body, std::string& reply, bool multipart)
{
    // Every request goes to the server name in the client's configuration and the client's server
    // port; the client's return code is passed back as is.
    return m_client.Post(m_client.Config().serverName, m_client.ServerPort(), path, body, reply, multipart);
}

} // namespace clouddisk
