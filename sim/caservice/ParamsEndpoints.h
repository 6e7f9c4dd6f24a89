// The parameter list endpoint (queryParams) and its admin endpoints.
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

constexpr const char* kQueryParamsPath = "/corvane/param/queryParams.action";

EndpointModule ParamsModule();

} // namespace caservice
