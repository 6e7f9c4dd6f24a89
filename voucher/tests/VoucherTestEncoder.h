// Test side of the voucher list: XML documents and their encoding as the service sends them.
#pragma once

#include "config/BuiltinSettings.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace voucher::test {

// One SPXX element: the 25 elements in order with the given values (others "v<name>"), minus `omit`.
std::string SpxxElement(const std::map<std::string, std::string>& values = {}, std::string_view omit = {});
std::string VoucherXmlDocument(const std::vector<std::string>& spxxElements);

std::string Base64Encode(std::string_view bytes);
// DES-ECB (PKCS#5) with the first 8 bytes of keyText, then upper-case hex.
std::string EncryptToHex(std::string_view plain, std::string_view keyText = setting::kDesKeyY.defaultValue);
// XML -> Base64 -> DES-ECB (PKCS#5) with the first 8 bytes of keyText -> upper-case hex, straight on
// OpenSSL, independent of the code under test.
std::string EncodeVoucherList(
    std::string_view xml, std::string_view keyText = setting::kDesKeyY.defaultValue);

} // namespace voucher::test
