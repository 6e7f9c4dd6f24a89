// The process environment: reading and changing variables.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The value of an environment variable; nullopt when it is not set (an empty value is a value).
std::optional<std::string> EnvironmentValue(const std::string& name);
// Sets or replaces a variable of this process; programs started afterwards inherit it.
bool SetEnvironmentValue(const std::string& name, const std::string& value);
bool UnsetEnvironmentValue(const std::string& name);

} // namespace platform
