// Reporting printed vouchers to the service: ticket numbers in batches of five.
#pragma once

#include "VoucherService.h"
#include "VoucherTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace voucher {

inline constexpr std::string_view kReportFailed = "向服务器发打印报税凭证失败";

// The SPHM values of the table in order, joined by "," five to a batch.
std::vector<std::string> PrintReportBatches(const VoucherTable& table);
// Sends the batches with print type "04"; false at the first result not greater than 0.
bool SendPrintReport(VoucherService& service, std::string_view identity, const VoucherTable& table);

} // namespace voucher
