// The decoding chain of the voucher list reply.
#include "VoucherListDecoder.h"

#include "Base64Text.h"
#include "DesEcb.h"
#include "VoucherXml.h"

#include <openssl/crypto.h>

#include <optional>
#include <string>

namespace voucher {
namespace {

std::optional<std::string> HexToBytes(std::string_view hex)
{
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    const std::string text(hex);
    std::string bytes(hex.size() / 2, '\0');
    std::size_t length = 0;
    if (OPENSSL_hexstr2buf_ex(
            reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), &length, text.c_str(), '\0')
            != 1
        || length != bytes.size())
        return std::nullopt;
    return bytes;
}

} // namespace

int DecodeVoucherList(std::string_view resultText, std::string_view keyText, VoucherTable& table)
{
    table.count = 0;
    const std::optional<std::string> cipherText = HexToBytes(resultText);
    if (!cipherText)
        return -1;
    const std::optional<std::string> base64 = DesEcbDecrypt(*cipherText, keyText);
    if (!base64 || base64->empty())
        return -1;
    const std::optional<std::string> xml = Base64Decode(*base64, base64->size());
    if (!xml)
        return -1;
    ReadVoucherXml(*xml, table);
    return 0;
}

} // namespace voucher
