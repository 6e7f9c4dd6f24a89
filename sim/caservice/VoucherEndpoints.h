// The voucher service: enterprise contacts, SMS codes, identity check, voucher list and print report.
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

constexpr const char* kVoucherContactsPath = "/corvane/printvoucher/getEPMessage.action";
constexpr const char* kVoucherCodePath = "/corvane/printvoucher/getMessageCode.action";
constexpr const char* kVoucherAuthPath = "/corvane/printvoucher/authIdentity.action";
constexpr const char* kVoucherListPath = "/corvane/printvoucher/getTailMessage.action";
constexpr const char* kVoucherReportPath = "/corvane/printvoucher/printResult.action";

EndpointModule VoucherModule();

} // namespace caservice
