// VoucherQuery: the input of the voucher list request.
#pragma once

namespace voucher {

struct VoucherQuery {
    char identity[21];
    char startTime[21];
    char endTime[21];
    char printType[21];
};

} // namespace voucher
