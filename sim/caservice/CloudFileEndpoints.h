// The cloud disk's files: list, upload pieces, download slices, delete and the name check.
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

EndpointModule CloudFileModule();

} // namespace caservice
