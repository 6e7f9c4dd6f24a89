// The signature check a downloaded installer must pass before it runs.
#pragma once

#include <string>

class IInstallerVerifier {
public:
    virtual ~IInstallerVerifier() = default;
    // true only when the file at `path`, downloaded from `url`, carries a valid signature of the configured
    // publisher.
    virtual bool Verify(const std::string& url, const std::string& path) = 0;
};
