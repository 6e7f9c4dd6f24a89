// The two loading attempts and the ordered forward search of the voucher elements.
#include "VoucherXml.h"

#include "platform/Text.h"

#include <pugixml.hpp>

#include <string>

namespace voucher {
namespace {

// pugixml copies bytes without checking them, so the first attempt checks the encoding itself.
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        // Lead bytes 0x80–0xC1 and 0xF5 upward reach the final else and are rejected, which covers
        // stray continuation bytes too.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // All of the lead's continuation bytes must lie inside the text, so a sequence cut off at
        // the end fails.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point for each length rejects overlong forms: E0 80 80 decodes to 0,
        // below 0x800. Surrogates and values above 0x10FFFF are rejected as well.
        const char32_t least[] = { 0, 0x80, 0x800, 0x10000 };
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool Load(pugi::xml_document& doc, std::string_view utf8)
{
    return IsValidUtf8(utf8)
        && doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8).status
        == pugi::status_ok;
}

// Copies the 25 elements in order, each searched forward from the one before; false at the first missing.
bool ReadRecord(const pugi::xml_node& spxx, VoucherRecord& record)
{
    auto fields = record.Fields();
    pugi::xml_node cursor;
    for (int i = 0; i < VoucherRecord::kFieldCount; ++i) {
        const char* name = kVoucherElementNames[i];
        // The search runs forward from the previous element, so an element placed before its
        // predecessor is not found and ends the record.
        cursor = cursor ? cursor.next_sibling(name) : spxx.child(name);
        if (!cursor)
            return false;
        platform::CopyToField(fields[i].data(), fields[i].size(), cursor.child_value());
    }
    return true;
}

} // namespace

bool ReadVoucherXml(std::string_view bytes, VoucherTable& table)
{
    table.count = 0;
    pugi::xml_document doc;
    // The bytes are first tried as UTF-8. If they are not valid UTF-8 or do not parse, the same
    // bytes converted from GBK are tried.
    if (!Load(doc, bytes) && !Load(doc, platform::GbkToUtf8(bytes)))
        return false;

    const pugi::xml_node spxxs = doc.child("RESPONSE").child("SPXXS");
    // Reading stops at 100 records, and any SPXX after that is ignored.
    for (pugi::xml_node spxx = spxxs.child("SPXX"); spxx && table.count < VoucherTable::kCapacity;
         spxx = spxx.next_sibling("SPXX")) {
        // The first SPXX missing an element ends the list; the fields it partly wrote are not
        // counted.
        if (!ReadRecord(spxx, table.records[table.count]))
            break;
        ++table.count;
    }
    // True even when there is no SPXX at all, with count left at 0.
    return true;
}

} // namespace voucher
