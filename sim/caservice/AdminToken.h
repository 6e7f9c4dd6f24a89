// AdminToken: the credential of the /admin/ door, written where only the service's user can read it.
#pragma once

#include <optional>
#include <string>

namespace caservice {

// The file in the data folder (mode 0600) that holds the token of the running service, and the header
// every /admin/ request carries it in.
constexpr const char* kAdminTokenFile = "admin.token";
constexpr const char* kAdminTokenHeader = "X-Admin-Token";

// 32 random bytes as 64 hexadecimal digits; empty when no random bytes could be had.
std::string NewAdminToken();
// Writes a new token into dataDir; the token, or empty when it could not be written.
std::string PublishAdminToken(const std::string& dataDir);
// The token of the service that serves dataDir, as tests and scripts read it.
std::optional<std::string> ReadAdminToken(const std::string& dataDir);

} // namespace caservice
