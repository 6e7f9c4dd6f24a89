// EndpointModule: one feature of the stand-in (its tables, demo rows and endpoints).
#pragma once

#include "sim/caservice/ServiceRouter.h"
#include "sim/caservice/Store.h"

#include <vector>

namespace caservice {

struct EndpointModule {
    const char* name;
    // Creates the module's tables if missing; false on error. Null when the module keeps no table.
    bool (*createSchema)(Store& store);
    // Writes the module's demo data set (replacing earlier demo rows); false on error. May be null.
    bool (*seed)(ServiceContext& context);
    void (*registerEndpoints)(ServiceRouter& router);
};

// Every module of the service, in registration order; a new feature adds its entry here.
const std::vector<EndpointModule>& EndpointModules();

} // namespace caservice
