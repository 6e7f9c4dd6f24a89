// queryParams: fetches the server's parameter list and stores it in config.ini.
#pragma once

#include "net/ServiceClient.h"

namespace net {

struct QueryParamsResult {
    int transport = 0; // result of the GET (0: no transport error)
    bool answered = false; // a non-empty reply came
    int applied = -1; // ApplyServerParams's result when answered
};

// GET of paramURL with empty parameters; a non-empty reply goes to ApplyServerParams, which updates
// the client's ParamConfig.
QueryParamsResult queryParams(ServiceClient& client);

} // namespace net
