// Admin endpoints shared by all features: faults, the request log, shutdown.
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

EndpointModule AdminModule();

} // namespace caservice
