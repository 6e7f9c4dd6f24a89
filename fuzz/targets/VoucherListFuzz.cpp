// The voucher list decoding with the service's key: the input as the reply's hexadecimal text, and the
// input as the XML that the service enciphers (Base64, DES, hexadecimal) so that every input reaches the
// XML reader.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "config/BuiltinSettings.h"
#include "crypto/Base64.h"
#include "crypto/DesEcb.h"
#include "crypto/Hex.h"
#include "voucher/VoucherListDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace fuzz {
namespace {

// The count within the table, and every field of the records read (the uncounted one after them too)
// ended within its width.
void CheckTable(voucher::VoucherTable& table)
{
    FUZZ_CHECK(table.count >= 0 && table.count <= voucher::VoucherTable::kCapacity);
    const int filled = std::min(table.count + 1, voucher::VoucherTable::kCapacity);
    for (int i = 0; i < filled; ++i)
        for (const std::span<char> field : table.records[i].Fields())
            FUZZ_CHECK(std::memchr(field.data(), '\0', field.size()) != nullptr);
}

} // namespace

int FuzzVoucherList(const std::uint8_t* data, std::size_t size)
{
    const std::string input = InputText(data, size);
    const std::string_view key = setting::kDesKeyY.defaultValue;
    // The table is as large as the caller's, zero-filled as the caller fills it.
    auto table = std::make_unique<voucher::VoucherTable>();

    std::memset(table.get(), 0, sizeof *table);
    const int asReply = voucher::DecodeVoucherList(input, key, *table);
    FUZZ_CHECK(asReply == 0 || asReply == -1);
    CheckTable(*table);

    std::memset(table.get(), 0, sizeof *table);
    const std::string enciphered = crypto::HexEncode(crypto::DesEcbEncrypt(key, crypto::Base64Encode(input)));
    FUZZ_CHECK(voucher::DecodeVoucherList(enciphered, key, *table) == (input.empty() ? -1 : 0));
    CheckTable(*table);
    return 0;
}

} // namespace fuzz
