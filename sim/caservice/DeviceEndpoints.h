// The device report endpoint (deviceCount), which records device ids.
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

constexpr const char* kDeviceCountPath = "/corvane/device/deviceCount.action";

EndpointModule DeviceModule();

} // namespace caservice
