// The X.509 reader: tax number and holder name out of a certificate file, on OpenSSL.
#pragma once

#include "crypto/OpenSslHandles.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace certs {

using crypto::X509Ptr;

// A DER certificate (first byte 0x30) or Base64 text whose body runs from "MII" to the next "-";
// nothing for inputs shorter than 512 bytes or that do not parse.
X509Ptr getX509(std::string_view bytes);

// 0 and the tax number from extension 1.3.6.1.4.1.5315.100.5.3 (the first extension is never examined),
// or -1.
int getCertTaxId(const std::string& path, std::string& taxId);

// 0 and the subject's last commonName appended to `name`, cut to capacity - 1 bytes, with `capacity` set
// to the name's length; 2 for a capacity of 32 or less or a subject without entries, -1 for file and parse
// errors, 123 for an entry of a string type other than PrintableString, UTF8String and BMPString.
int getCertCompanyName(const std::string& path, std::string& name, std::size_t& capacity);

} // namespace certs
