// Decoding the "result" text of the voucher list reply into the voucher table.
#pragma once

#include "VoucherTable.h"

#include <string_view>

namespace voucher {

// hex -> DES-ECB with keyText -> Base64 -> XML. Returns -1 when the hex text is empty or of odd length
// or not hexadecimal, or the decryption fails or gives nothing; 0 once the decoded text is obtained,
// whatever the XML then holds (the table's count says how many records were read).
int DecodeVoucherList(std::string_view resultText, std::string_view keyText, VoucherTable& table);

} // namespace voucher
