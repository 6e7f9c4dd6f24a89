// ConfiguredVoucherService: the voucher requests sent to the service that config.ini names at that moment.
#pragma once

#include "VoucherService.h"

namespace voucher {

// Each request reads config.ini and makes its own service client, so any thread may call it and a
// refreshed configuration takes effect at the next request.
class ConfiguredVoucherService : public VoucherService {
public:
    int GetEPMessage(std::string_view nsrsbh, std::string_view password, TaxpayerContacts* contacts) override;
    int GetMessageCode(std::string_view mobile) override;
    int AuthIdentity(std::string_view identity, std::string_view mobile, std::string_view password) override;
    int GetTailMessage(const VoucherQuery* query, VoucherTable* table) override;
    int PrintResult(std::string_view identity, std::string_view printType, std::string_view taxNo) override;
};

} // namespace voucher
