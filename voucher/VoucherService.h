// VoucherService: the five requests of the voucher service, as the voucher pages call them.
#pragma once

#include "TaxpayerContacts.h"
#include "VoucherQuery.h"
#include "VoucherTable.h"

#include <string_view>

namespace voucher {

// Results: -1 refused locally, no answer or (all but GetEPMessage) an unreadable answer; otherwise
// the number in the reply's "result" (GetEPMessage: 0, the result text is in the record).
class VoucherService {
public:
    virtual ~VoucherService() = default;

    // Enterprise contacts; refused when a text is empty or the record is missing.
    virtual int GetEPMessage(std::string_view nsrsbh, std::string_view password, TaxpayerContacts* contacts)
        = 0;
    // SMS code; refused unless the mobile is exactly 11 characters long.
    virtual int GetMessageCode(std::string_view mobile) = 0;
    // Identity check; refused when identity or password is empty.
    virtual int AuthIdentity(std::string_view identity, std::string_view mobile, std::string_view password)
        = 0;
    // Voucher list; 0 once the list was decoded (count in the table), -1 otherwise.
    virtual int GetTailMessage(const VoucherQuery* query, VoucherTable* table) = 0;
    // Print report; refused when a text is empty.
    virtual int PrintResult(std::string_view identity, std::string_view printType, std::string_view taxNo)
        = 0;
};

} // namespace voucher
