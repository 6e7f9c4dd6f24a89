// The decoding chain of the voucher list reply.
#include "VoucherListDecoder.h"

#include "VoucherXml.h"

#include "crypto/Base64.h"
#include "crypto/DesEcb.h"
#include "crypto/Hex.h"

#include <optional>
#include <string>

namespace voucher {

int DecodeVoucherList(std::string_view resultText, std::string_view keyText, VoucherTable& table)
{
    table.count = 0;
    const std::optional<std::string> cipherText = crypto::HexDecode(resultText);
    if (!cipherText)
        return -1;
    const std::optional<std::string> base64 = crypto::DesEcbDecrypt(keyText, *cipherText);
    if (!base64 || base64->empty())
        return -1;
    // The decoded bytes are fewer than the decrypted text, so they always fit the text's room.
    ReadVoucherXml(crypto::Base64DecodeFiltered(*base64), table);
    return 0;
}

} // namespace voucher
