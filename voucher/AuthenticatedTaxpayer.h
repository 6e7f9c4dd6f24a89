// The process-wide number and company name of the taxpayer authenticated for voucher printing.
#pragma once

#include <string>
#include <string_view>

namespace voucher {

// Stores the number (cut to 20 bytes) and the company name (cut to 128 bytes).
void SetAuthenticatedTaxpayer(std::string_view number, std::string_view companyName);
std::string AuthenticatedTaxpayerNumber();
std::string AuthenticatedCompanyName();

} // namespace voucher
