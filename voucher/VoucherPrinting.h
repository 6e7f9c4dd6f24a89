// Printing the voucher table, page by page, on a PrintDevice.
#pragma once

#include "PrintDevice.h"
#include "VoucherTable.h"

#include "platform/Clock.h"

#include <string>
#include <string_view>

namespace voucher {

enum class PrintOutcome {
    NOTHING, // empty table: nothing printed, no report
    CANCELLED, // print setup cancelled: silent
    FAILED, // the page shows kPrintFailed in a message box
    PRINTED,
};

inline constexpr std::string_view kPrintFailed = "打印失败";
inline constexpr std::string_view kDocumentName = "CDC::StartDoc() Code Fragment";

PrintOutcome PrintVouchers(PrintDevice& device, const VoucherTable& table, const std::string& amountWords,
    const platform::LocalTime& printDate);

} // namespace voucher
