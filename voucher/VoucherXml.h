// Reading the voucher records out of the decoded XML document.
#pragma once

#include "VoucherTable.h"

#include <string_view>

namespace voucher {

// Loads the bytes as UTF-8 XML, or else as XML in the Windows code page (GBK) converted to UTF-8, and
// reads RESPONSE/SPXXS/SPXX into the table (at most 100 records; reading stops at the first SPXX that
// lacks one of the 25 elements, whose fields found so far stay in its slot uncounted).
// Returns false when neither load gives a well-formed document; the count is 0 then.
bool ReadVoucherXml(std::string_view bytes, VoucherTable& table);

} // namespace voucher
