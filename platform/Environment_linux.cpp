// Environment variables on getenv, setenv and unsetenv.
#include "Environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> EnvironmentValue(const std::string& name)
{
    // getenv's pointer is copied at once, as a later setenv may invalidate it.
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool SetEnvironmentValue(const std::string& name, const std::string& value)
{
    // The 1 replaces an existing value; an empty name or one with '=' fails.
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool UnsetEnvironmentValue(const std::string& name)
{
    return ::unsetenv(name.c_str()) == 0;
}

} // namespace platform
