// The built-in secrets of the voucher service, read as settings whose defaults are the service's values.
#pragma once

#include <string>

namespace voucher {

// The access password sent with the enterprise contacts request.
std::string VoucherAccessPassword();
// The key text of the service's key Y; DES uses its first 8 bytes.
std::string ServiceKeyY();

} // namespace voucher
