// Tax periods of the voucher page: the list of the last twelve months and the query for one of them.
#pragma once

#include "VoucherQuery.h"

#include <string>
#include <string_view>
#include <vector>

namespace voucher {

struct TaxPeriod {
    int year = 0;
    int month = 0; // 1..12
};

// The period `monthsBack` months before year/month (January is followed by December of the year before).
TaxPeriod PeriodBefore(int year, int month, int monthsBack);
// Twelve entries "%04d%02d", starting with year/month and going back one month each.
std::vector<std::string> PeriodList(int year, int month);
// The query of one period: days 01 to 30 of its month, print type "00".
VoucherQuery BuildVoucherQuery(std::string_view identity, const TaxPeriod& period);

} // namespace voucher
