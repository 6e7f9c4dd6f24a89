// CMS enveloped data to one recipient certificate.
#pragma once

#include <openssl/x509.h>

#include <optional>
#include <string>
#include <string_view>

namespace cacontrol {

// DER of a CMS EnvelopedData (AES-256-CBC) that only the recipient's private key opens.
std::optional<std::string> EnvelopeTo(X509* recipient, std::string_view data);

} // namespace cacontrol
