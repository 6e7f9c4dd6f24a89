// TaxpayerContacts: the reply record of the enterprise contacts request.
#pragma once

namespace voucher {

struct TaxpayerContacts {
    static constexpr int kMobileSlots = 3;
    // Slot order as the reply fills it; the login page reorders the slots to its list order.
    enum ReplySlot { LEGAL_PERSON = 0, TAX_FILER = 1, FINANCE_MANAGER = 2 };

    char compName[128 + 1];
    char mobile[kMobileSlots][21];
    char result[21];
};

} // namespace voucher
