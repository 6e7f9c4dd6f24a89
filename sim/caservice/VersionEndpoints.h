// The version check endpoint (ocxVersionCheck) for the program (ocxType "1") and the control ("2").
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

constexpr const char* kOcxVersionCheckPath = "/corvane/ocxJson/ocxVersionCheck.action";

EndpointModule VersionModule();

} // namespace caservice
