// The certificate download request (endpoint certdown).
#pragma once

#include <string>

namespace net {
class ServiceClient;
}

namespace certs {

// GET "identity=%s&downCode=%s"; returns the reply's resultCode (1 is success) and keeps resultMsg;
// -1 for a missing argument or an empty reply, -2 when the reply is not readable JSON.
int getCert(const net::ServiceClient& client, const std::string& taxId, const std::string& downCode,
    std::string& resultMsg);

} // namespace certs
