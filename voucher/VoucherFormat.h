// Rewriting the dates of a voucher record into the forms the page lists and prints.
#pragma once

#include "VoucherRecord.h"

namespace voucher {

// "YYYYMMDD" -> "YY/MM/DD" (the two digits at offsets 2, 4 and 6 read as numbers); a value that does not
// give all three numbers stays as it is.
void ReformatPeriodDate(char (&field)[10 + 1]);
// Every "\" of the payment date becomes "/".
void ReformatPaymentDate(char (&field)[12 + 1]);
// Both period dates and the payment date of a record.
void ReformatRecordDates(VoucherRecord& record);

} // namespace voucher
