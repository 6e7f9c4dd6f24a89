// Month arithmetic and the voucher list query of a period.
#include "TaxPeriod.h"

#include "FixedField.h"

#include <cstdio>

namespace voucher {
namespace {

std::string PeriodText(const TaxPeriod& period)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d", period.year, period.month);
    return text;
}

} // namespace

TaxPeriod PeriodBefore(int year, int month, int monthsBack)
{
    // Months are counted from year 0, so going back across a year works: month 1 of year Y, one
    // month back, gives index 12Y - 1, which is month 12 of year Y - 1. The index must stay
    // non-negative for / and % to give this.
    const int index = year * 12 + (month - 1) - monthsBack;
    return { index / 12, index % 12 + 1 };
}

std::vector<std::string> PeriodList(int year, int month)
{
    constexpr int kPeriods = 12;
    std::vector<std::string> list;
    for (int n = 0; n < kPeriods; ++n)
        list.push_back(PeriodText(PeriodBefore(year, month, n)));
    return list;
}

VoucherQuery BuildVoucherQuery(std::string_view identity, const TaxPeriod& period)
{
    VoucherQuery query {};
    // The same year-month text is the prefix of both days, so start and end always fall in one
    // month.
    const std::string month = PeriodText(period);
    SetField(query.identity, identity);
    SetField(query.startTime, month + "01");
    SetField(query.endTime, month + "30");
    SetField(query.printType, "00");
    return query;
}

} // namespace voucher
