// The voucher list as the voucher service sends it: XML, Base64, DES-ECB with key Y, hexadecimal.
#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caservice {

// The 25 elements of one SPXX, in the order the client searches them.
const std::vector<std::string>& VoucherElementNames();

// RESPONSE/SPXXS with one SPXX per record (a JSON object of element values; a missing member is left
// out of its SPXX). withSpxxs false leaves SPXXS out.
std::string VoucherListXml(const std::vector<Json::Value>& records, bool withSpxxs = true);

// Base64 of the text, DES-ECB (PKCS#5) with the first 8 bytes of keyText, upper-case hexadecimal;
// std::nullopt when the cipher is unavailable.
std::optional<std::string> EncodeVoucherList(std::string_view xml, std::string_view keyText);

} // namespace caservice
