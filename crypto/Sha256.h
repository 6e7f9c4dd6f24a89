// SHA-256 digests of bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace crypto {

// The 32 digest bytes of `bytes`; none when the digest is unavailable.
std::optional<std::string> Sha256Of(std::string_view bytes);

} // namespace crypto
