// The cloud disk's accounts: tariff check, sign-up, the two logins and password recovery.
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

EndpointModule CloudAccountModule();

} // namespace caservice
