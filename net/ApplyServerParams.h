// Storing the server's parameter list, the reply of the parameter request, in config.ini.
#pragma once

#include "config/ParamConfig.h"

#include <string_view>

namespace net {

// Stores the parameter list of a queryParams reply in [Param] and reloads `config`.
// Returns -1 for an empty reply, a non-zero resultCode or a reply that is not an object with a list;
// 0 for a reply that is not JSON (nothing changed) and after a successful store.
int ApplyServerParams(ParamConfig& config, std::string_view reply);

} // namespace net
