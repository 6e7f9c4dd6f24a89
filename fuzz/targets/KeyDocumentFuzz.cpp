// Tesker's six document operations and the invoice-detail merge over one document. Input: four lines
// (member name, key member, key value, new value; an empty key line passes no key) and the document.
// Every document an operation writes back parses again as an object.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "keylib/InvoiceDetailsMerge.h"
#include "keylib/JsonDocument.h"

#include <cjson/cJSON.h>

namespace fuzz {
namespace {

using tesker::JsonKind;

const char* Optional(const std::string& line)
{
    return line.empty() ? nullptr : line.c_str();
}

void CheckWritten(int result, const std::string& out)
{
    FUZZ_CHECK(result == 0 || result == -1);
    if (result != 0)
        return;
    cJSON* parsed = cJSON_ParseWithLength(out.data(), out.size());
    FUZZ_CHECK(cJSON_IsObject(parsed));
    cJSON_Delete(parsed);
}

} // namespace

int FuzzKeyDocument(const std::uint8_t* data, std::size_t size)
{
    const LinesAndBody input = SplitLines(InputText(data, size), 4);
    const std::string& document = input.body;
    const char* name = input.lines[0].c_str();
    const char* keyMember = Optional(input.lines[1]);
    const char* keyValue = Optional(input.lines[2]);
    const char* value = input.lines[3].c_str();

    std::string out;
    tesker::Read_Json(document, name, out);
    for (const JsonKind kind : { JsonKind::MEMBER, JsonKind::ARRAY })
        tesker::Read_Json_index(document, name, keyMember, keyValue, 1, out, kind);
    for (const int position : { 0, 1, 2, 6 })
        tesker::Read_Json_index(document, name, nullptr, nullptr, position, out, JsonKind::ARRAY);
    int index = -1;
    if (tesker::Get_ArrayItemIndex(document, name, keyMember, keyValue, index) == 0)
        FUZZ_CHECK(index >= 0);

    for (const JsonKind kind : { JsonKind::STRING, JsonKind::NUMBER, JsonKind::ARRAY })
        CheckWritten(tesker::Update_Json(document, name, keyMember, keyValue, value, out, kind), out);
    for (const JsonKind kind : { JsonKind::FALSE_VALUE, JsonKind::TRUE_VALUE, JsonKind::NULL_VALUE,
             JsonKind::NUMBER, JsonKind::STRING, JsonKind::ARRAY, JsonKind::MEMBER })
        CheckWritten(tesker::Add_Json(document, name, value, out, kind), out);
    for (const JsonKind kind : { JsonKind::ARRAY, JsonKind::MEMBER })
        CheckWritten(tesker::Delete_Json(document, name, keyMember, keyValue, out, kind), out);

    // The invoice details: the document as the stored one and as the added one.
    std::string merged;
    if (tesker::MergeInvoiceDetails(document, value, merged))
        FUZZ_CHECK(tesker::IsInvoiceDetails(merged));
    if (tesker::MergeInvoiceDetails(value, document, merged))
        FUZZ_CHECK(tesker::IsInvoiceDetails(merged));
    return 0;
}

} // namespace fuzz
