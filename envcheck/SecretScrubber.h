// SecretScrubber: takes passwords, PINs, keys and login values out of texts that leave the machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace envcheck {

class SecretScrubber {
public:
    static constexpr const char* kMask = "******";
    // Known secrets shorter than this are not looked for (they would hit ordinary text).
    static constexpr std::size_t kShortestKnownSecret = 4;

    explicit SecretScrubber(std::vector<std::string> knownSecrets);

    // Masks the known secrets wherever they stand, the value of every "name=value" or "name: value" whose
    // name speaks of a password, PIN, key, token or login (addresses and paths excepted), and the password of
    // an address's user information.
    std::string Scrub(std::string_view text) const;

private:
    std::vector<std::string> m_secrets; // longest first
};

// This program's secrets: the secret settings' values and built-in defaults, and the remembered cloud login.
std::vector<std::string> ProgramSecrets();

} // namespace envcheck
