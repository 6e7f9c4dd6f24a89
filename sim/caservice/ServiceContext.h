// ServiceContext: what every endpoint handler of the stand-in may use.
#pragma once

#include "sim/caservice/FaultTable.h"
#include "sim/caservice/RequestLog.h"
#include "sim/caservice/Store.h"

#include <functional>
#include <string>

namespace caservice {

struct ServiceContext {
    Store& store;
    FaultTable& faults;
    RequestLog& log;
    std::string dataDir; // the store's folder; files served for download live in dataDir/files
    std::string baseUrl; // "http://127.0.0.1:<port>", known once the service is bound
    std::string adminToken; // what every /admin/ request must carry; made when the service is bound
    std::function<void()> stop; // ends the service (admin shutdown)

    // A stored text with "{base}" replaced by baseUrl.
    std::string Expand(std::string_view text) const;
    // "127.0.0.1:<port>": the Host of a request meant for this service.
    std::string OwnHost() const;
    std::string FilesDir() const;
};

} // namespace caservice
