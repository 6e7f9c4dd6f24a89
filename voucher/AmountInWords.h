// The total of the paid amounts written in Chinese capital numerals.
#pragma once

#include "VoucherTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace voucher {

// A decimal text read as a number: leading blanks and sign, then the leading decimal digits; 0 otherwise.
double ReadAmount(std::string_view text);
// The sum written in words ("壹拾贰元叁角"), or std::nullopt when "%.2f" of it is longer than 16
// characters or it is not finite. A negative sum is the words of its magnitude after "负".
std::optional<std::string> AmountInWords(double sum);
// The sum of the SJJE fields of the table's records.
double TotalPaid(const VoucherTable& table);

} // namespace voucher
