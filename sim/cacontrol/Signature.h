// Signatures over a text's bytes; the algorithm number chooses the digest.
#pragma once

#include "crypto/OpenSslHandles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cacontrol {

// 1 SHA-1, 2 SHA-256, 3 SHA-384, 4 SHA-512, 5 SM3; anything else is no digest.
const EVP_MD* DigestForAlgorithm(std::int32_t algId);

// The raw signature; nothing on failure.
std::optional<std::string> Sign(EVP_PKEY* key, const EVP_MD* digest, std::string_view data);
bool Verify(EVP_PKEY* publicKey, const EVP_MD* digest, std::string_view data, std::string_view signature);

} // namespace cacontrol
