// The parameter list request.
#include "QueryParams.h"

#include "ApplyServerParams.h"

#include <string>

namespace net {

QueryParamsResult queryParams(ServiceClient& client)
{
    QueryParamsResult result;
    ParamConfig& config = client.Config();
    std::string reply;
    result.transport = client.Get(config.serverName, client.ServerPort(), config.paramURL, "", reply);
    // Get leaves this local reply empty on a non-200 status or a transport error, so answered is
    // false then and applied keeps -1.
    result.answered = !reply.empty();
    if (result.answered)
        result.applied = ApplyServerParams(config, reply);
    return result;
}

} // namespace net
