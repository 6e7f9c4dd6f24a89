// The reader's two fields out of the bytes of a certificate file: the tax number and the holder's name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace certs {

// As getCertTaxId on the bytes read from the file (at most 4096 of them).
int ReadCertTaxId(std::string_view bytes, std::string& taxId);

// As getCertCompanyName on the bytes read from the file.
int ReadCertCompanyName(std::string_view bytes, std::string& name, std::size_t& capacity);

} // namespace certs
