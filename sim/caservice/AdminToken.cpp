// Making, publishing and reading the admin token.
#include "AdminToken.h"

#include "crypto/Hex.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <openssl/rand.h>

namespace caservice {

// Makes the admin token, writes it into the data folder and reads it back. NewAdminToken turns 32
// random bytes into 64 lowercase hex digits. PublishAdminToken writes the token plus a newline
// through ReplaceSecretFile and returns it, or returns empty on either failure. ReadAdminToken
// reads at most 256 bytes and strips trailing CR and LF, so "ab12\r\n" gives "ab12"; an empty
// result counts as no token.
std::string NewAdminToken()
{
    std::string bytes(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) != 1)
        return {};
    return crypto::HexEncode(bytes, crypto::HexCase::LOWER);
}

std::string PublishAdminToken(const std::string& dataDir)
{
    const std::string token = NewAdminToken();
    if (token.empty()
        || !platform::ReplaceSecretFile(platform::JoinPath(dataDir, kAdminTokenFile), token + "\n"))
        return {};
    return token;
}

std::optional<std::string> ReadAdminToken(const std::string& dataDir)
{
    std::optional<std::string> text
        = platform::ReadFileNoFollow(platform::JoinPath(dataDir, kAdminTokenFile), 256);
    if (!text)
        return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r'))
        text->pop_back();
    return text->empty() ? std::nullopt : text;
}

} // namespace caservice
