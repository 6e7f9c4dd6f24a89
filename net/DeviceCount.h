// deviceCount: reports this machine's device identity for the CA's usage statistics.
#pragma once

#include "net/ServiceClient.h"

#include <string_view>

namespace net {

// GET of devicestat with "deviceId=%s&type=1". Returns -1 when deviceId is empty, no reply came or it
// cannot be read; otherwise the code of the member "result".
int deviceCount(const ServiceClient& client, std::string_view deviceId);

} // namespace net
