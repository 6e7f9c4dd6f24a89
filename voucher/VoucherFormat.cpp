// Date rewriting of the voucher records.
#include "VoucherFormat.h"

#include "FixedField.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace voucher {

void ReformatPeriodDate(char (&field)[10 + 1])
{
    // The zero-filled 16 bytes hold at most 10 characters plus zeros, so a sscanf that starts past
    // the text meets a terminator and fails instead of reading on.
    char text[16] = {};
    const std::string_view value = FieldText(field);
    std::copy(value.begin(), value.end(), text);
    int year = 0;
    int month = 0;
    int day = 0;
    if (std::sscanf(text + 2, "%2d", &year) != 1 || std::sscanf(text + 4, "%2d", &month) != 1
        || std::sscanf(text + 6, "%2d", &day) != 1)
        return;
    char out[32];
    // "20240315" reads 24, 3 and 15 and becomes "24/03/15"; "2024" fails at the month and stays
    // unchanged.
    std::snprintf(out, sizeof out, "%02d/%02d/%02d", year, month, day);
    SetField(field, out);
}

void ReformatPaymentDate(char (&field)[12 + 1])
{
    // Runs over the whole array, including the bytes past the terminator.
    std::replace(std::begin(field), std::end(field), '\\', '/');
}

void ReformatRecordDates(VoucherRecord& record)
{
    ReformatPeriodDate(record.SSSQ_Q);
    ReformatPeriodDate(record.SSSQ_Z);
    ReformatPaymentDate(record.JKSJ);
}

} // namespace voucher
