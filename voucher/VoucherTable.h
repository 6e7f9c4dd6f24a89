// VoucherTable: the output of the voucher list request, a count and room for 100 records.
#pragma once

#include "VoucherRecord.h"

#include <cstdint>

namespace voucher {

struct VoucherTable {
    static constexpr int kCapacity = 100;

    std::int32_t count;
    VoucherRecord records[kCapacity];
};

} // namespace voucher
