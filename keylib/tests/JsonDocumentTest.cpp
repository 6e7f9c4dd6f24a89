// The six document operations and the invoice-detail merge.
#include "keylib/JsonDocument.h"
#include "keylib/InvoiceDetailsMerge.h"

#include <gtest/gtest.h>

using namespace tesker;

namespace {

const char* kIssuers
    = R"({"KPRXX":[{"KPRDM":"A","KPRMM":"1","N":1},{"KPRDM":"B","KPRMM":"2","N":2},{"X":0},{"KPRDM":"C","N":3}]})";

} // namespace

TEST(JsonDocumentTest, ReadJsonGivesStringCharactersOrCompactText)
{
    const char* doc = R"({ "Name" : "税务", "n" : 12, "o" : { "a" : [1, 2] }, "f" : 1.5, "b" : true })";
    struct Case {
        const char* member;
        int result;
        const char* text;
    };
    // Member lookup ignores case. Strings come back without quotes; numbers, booleans and objects
    // come back as compact JSON text. A missing member gives -1 with out left empty.
    const Case cases[] = {
        { "name", 0, "税务" },
        { "N", 0, "12" },
        { "o", 0, R"({"a":[1,2]})" },
        { "f", 0, "1.5" },
        { "b", 0, "true" },
        { "missing", -1, "" },
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Read_Json(doc, c.member, out), c.result) << c.member;
        EXPECT_EQ(out, c.text) << c.member;
    }
    std::string out;
    EXPECT_EQ(Read_Json("not json", "a", out), -1);
    EXPECT_EQ(Read_Json("", "a", out), -1);
    // A document that is not an object gives -1, as do empty text and text that is not JSON.
    EXPECT_EQ(Read_Json("[1]", "a", out), -1);
}

TEST(JsonDocumentTest, ReadIndexByKeyOrPosition)
{
    struct Case {
        const char* keyMember;
        const char* keyValue;
        int position;
        int result;
        const char* text;
    };
    // The array name matches case-insensitively, but the key member name must match exactly. A key
    // value is compared as a number when the member is numeric, so "2.0" finds N:2. Without a key,
    // position is 1-based, so 0 and 5 fail for four elements. A key member without a value, or a
    // value without a member, is refused.
    const Case cases[] = {
        { "KPRDM", "B", 0, 0, R"({"KPRDM":"B","KPRMM":"2","N":2})" },
        { "KPRDM", "C", 0, 0, R"({"KPRDM":"C","N":3})" },
        { "N", "2", 0, 0, R"({"KPRDM":"B","KPRMM":"2","N":2})" },
        { "N", "2.0", 0, 0, R"({"KPRDM":"B","KPRMM":"2","N":2})" },
        { "kprdm", "B", 0, -1, "" },
        { "KPRDM", "Z", 0, -1, "" },
        { nullptr, nullptr, 1, 0, R"({"KPRDM":"A","KPRMM":"1","N":1})" },
        { nullptr, nullptr, 3, 0, R"({"X":0})" },
        { nullptr, nullptr, 5, -1, "" },
        { nullptr, nullptr, 0, -1, "" },
        { "KPRDM", nullptr, 1, -1, "" },
        { nullptr, "A", 1, -1, "" },
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(
            Read_Json_index(kIssuers, "kprxx", c.keyMember, c.keyValue, c.position, out, JsonKind::ARRAY),
            c.result)
            << (c.keyMember ? c.keyMember : "-") << "/" << (c.keyValue ? c.keyValue : "-") << "/"
            << c.position;
        EXPECT_EQ(out, c.text);
    }
    std::string out;
    EXPECT_EQ(
        Read_Json_index(R"({"KPRXX":{"a":1}})", "KPRXX", nullptr, nullptr, 1, out, JsonKind::ARRAY), -1);
    // With JsonKind::MEMBER the same non-array call succeeds at position 0.
    EXPECT_EQ(Read_Json_index(kIssuers, "KPRXX", nullptr, nullptr, 0, out, JsonKind::MEMBER), 0);
}

TEST(JsonDocumentTest, ArrayItemIndex)
{
    int index = -5;
    // The returned index is 0-based, so C is at 3. With no key the index is 0. An unmatched key or
    // an absent array gives -1.
    EXPECT_EQ(Get_ArrayItemIndex(kIssuers, "KPRXX", "KPRDM", "C", index), 0);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Get_ArrayItemIndex(kIssuers, "KPRXX", nullptr, nullptr, index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Get_ArrayItemIndex(kIssuers, "KPRXX", "KPRDM", "Q", index), -1);
    EXPECT_EQ(Get_ArrayItemIndex(kIssuers, "NOPE", "KPRDM", "A", index), -1);
}

TEST(JsonDocumentTest, UpdateReplacesMembersAndElements)
{
    std::string out;
    // "A" updates "a", and the output is always written in compact form.
    ASSERT_EQ(Update_Json(R"({ "a" : "x", "b" : 1 })", "A", nullptr, nullptr, "y", out, JsonKind::STRING), 0);
    EXPECT_EQ(out, R"({"a":"y","b":1})");
    ASSERT_EQ(Update_Json(R"({"a":"x","b":1})", "b", nullptr, nullptr, "42", out, JsonKind::NUMBER), 0);
    EXPECT_EQ(out, R"({"a":"x","b":42})");
    // A missing member is not an error: the document comes back unchanged apart from being
    // compacted.
    ASSERT_EQ(Update_Json(R"({ "a" : "x" })", "missing", nullptr, nullptr, "y", out, JsonKind::STRING), 0);
    EXPECT_EQ(out, R"({"a":"x"})");
    ASSERT_EQ(Update_Json(kIssuers, "KPRXX", "KPRDM", "B", R"({"KPRDM":"B2"})", out, JsonKind::ARRAY), 0);
    EXPECT_EQ(
        out, R"({"KPRXX":[{"KPRDM":"A","KPRMM":"1","N":1},{"KPRDM":"B2"},{"X":0},{"KPRDM":"C","N":3}]})");
    // An unmatched key also succeeds, leaving the document as it was. A value or document that is
    // not JSON gives -1.
    ASSERT_EQ(Update_Json(kIssuers, "KPRXX", "KPRDM", "none", R"({"KPRDM":"B2"})", out, JsonKind::ARRAY), 0);
    EXPECT_EQ(out, kIssuers);
    EXPECT_EQ(Update_Json(kIssuers, "KPRXX", "KPRDM", "B", "not json", out, JsonKind::ARRAY), -1);
    EXPECT_EQ(Update_Json("garbage", "a", nullptr, nullptr, "y", out, JsonKind::STRING), -1);
}

TEST(JsonDocumentTest, AddAppendsMembersAndElements)
{
    struct Case {
        JsonKind kind;
        const char* value;
        const char* expected;
    };
    // Add appends a second "a" rather than replacing the first. The true, false and null kinds
    // take no value text, so value is null for them. 2147483647 is the largest 32-bit signed
    // value.
    const Case cases[] = {
        { JsonKind::STRING, "v", R"({"a":1,"a":"v"})" },
        { JsonKind::NUMBER, "2147483647", R"({"a":1,"a":2147483647})" },
        { JsonKind::TRUE_VALUE, nullptr, R"({"a":1,"a":true})" },
        { JsonKind::FALSE_VALUE, nullptr, R"({"a":1,"a":false})" },
        { JsonKind::NULL_VALUE, nullptr, R"({"a":1,"a":null})" },
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_EQ(Add_Json(R"({"a":1})", "a", c.value, out, c.kind), 0);
        EXPECT_EQ(out, c.expected);
    }
    std::string out;
    ASSERT_EQ(Add_Json(R"({"L":[1]})", "L", R"({"k":"v"})", out, JsonKind::ARRAY), 0);
    EXPECT_EQ(out, R"({"L":[1,{"k":"v"}]})");
    // Appending needs an existing array and a valid JSON element. An object target, a missing
    // member or a bad element gives -1.
    EXPECT_EQ(Add_Json(R"({"L":{}})", "L", "1", out, JsonKind::ARRAY), -1);
    EXPECT_EQ(Add_Json(R"({"a":1})", "L", "1", out, JsonKind::ARRAY), -1);
    EXPECT_EQ(Add_Json(R"({"L":[]})", "L", "{bad", out, JsonKind::ARRAY), -1);
}

TEST(JsonDocumentTest, DeleteRemovesElementsAndMembers)
{
    std::string out;
    ASSERT_EQ(Delete_Json(kIssuers, "KPRXX", "KPRDM", "A", out, JsonKind::ARRAY), 0);
    EXPECT_EQ(out, R"({"KPRXX":[{"KPRDM":"B","KPRMM":"2","N":2},{"X":0},{"KPRDM":"C","N":3}]})");
    // Unlike Update, deleting an unmatched element gives -1.
    EXPECT_EQ(Delete_Json(kIssuers, "KPRXX", "KPRDM", "none", out, JsonKind::ARRAY), -1);
    // Deleting a member matches its name case-insensitively, so "b" removes "B". A missing member
    // succeeds and leaves the document unchanged.
    ASSERT_EQ(Delete_Json(R"({"a":1,"B":2})", "b", nullptr, nullptr, out, JsonKind::MEMBER), 0);
    EXPECT_EQ(out, R"({"a":1})");
    ASSERT_EQ(Delete_Json(R"({"a":1})", "zz", nullptr, nullptr, out, JsonKind::MEMBER), 0);
    EXPECT_EQ(out, R"({"a":1})");
}

TEST(InvoiceDetailsMergeTest, CountsAddAndItemsAppendInOrder)
{
    std::string merged;
    // Merging into empty stored text simply takes the added document.
    ASSERT_TRUE(MergeInvoiceDetails("", R"({"count":"2","fpmx":[{"i":1},{"i":2}]})", merged));
    EXPECT_EQ(merged, R"({"count":"2","fpmx":[{"i":1},{"i":2}]})");
    // Counts are added as numbers, 2+3=5, and the total is written as text.
    ASSERT_TRUE(MergeInvoiceDetails(merged, R"({"count":3,"fpmx":[{"i":3},{"i":4},{"i":5}]})", merged));
    EXPECT_EQ(merged, R"({"count":"5","fpmx":[{"i":1},{"i":2},{"i":3},{"i":4},{"i":5}]})");
    // When the stored document has no count, the merged count goes after fpmx, at the end.
    ASSERT_TRUE(MergeInvoiceDetails(R"({"fpmx":[]})", R"({"count":"1","fpmx":[{"i":1}]})", merged));
    EXPECT_EQ(merged, R"({"fpmx":[{"i":1}],"count":"1"})");
}

TEST(InvoiceDetailsMergeTest, DocumentsOfTheWrongShapeAreRefused)
{
    const char* good = R"({"count":"1","fpmx":[{}]})";
    const std::pair<const char*, const char*> refused[] = {
        { "", R"({"fpmx":[]})" },
        { "", R"({"count":"1"})" },
        { "", R"({"count":"x1","fpmx":[]})" },
        { "", R"({"count":"","fpmx":[]})" },
        { "", R"({"count":-1,"fpmx":[]})" },
        { "", R"({"count":1.5,"fpmx":[]})" },
        { "", "not json" },
        { R"({"count":"abc","fpmx":[]})", good },
        { R"({"count":"1","fpmx":{}})", good },
        { "garbage", good },
    };
    // Any refusal leaves merged exactly as it was, whether the fault is in the stored or the added
    // document.
    for (const auto& [stored, added] : refused) {
        std::string merged = "unchanged";
        EXPECT_FALSE(MergeInvoiceDetails(stored, added, merged)) << stored << " + " << added;
        EXPECT_EQ(merged, "unchanged");
    }
    EXPECT_TRUE(IsInvoiceDetails(good));
    EXPECT_FALSE(IsInvoiceDetails(R"({"count":"1"})"));
}

// The same largest count for numbers and text, and no merge writes a count that cannot be read again.
TEST(InvoiceDetailsMergeTest, CountsUpToTheLimitInEitherFormAndMergedSumsWithinIt)
{
    // A count of 10^15 is accepted as a number, as text, or as text with leading zeros. 10^15+1 is
    // refused in either form, as is a value too large for 64 bits.
    const struct {
        const char* document;
        bool accepted;
    } counts[] = {
        { R"({"count":1000000000000000,"fpmx":[]})", true },
        { R"({"count":"1000000000000000","fpmx":[]})", true },
        { R"({"count":"0001000000000000000","fpmx":[]})", true },
        { R"({"count":1000000000000001,"fpmx":[]})", false },
        { R"({"count":"1000000000000001","fpmx":[]})", false },
        { R"({"count":"99999999999999999999999","fpmx":[]})", false },
    };
    for (const auto& [document, accepted] : counts)
        EXPECT_EQ(IsInvoiceDetails(document), accepted) << document;

    const struct {
        const char* stored;
        const char* added;
        // Merges check the sum against the same limit: 2+999999999999998 is exactly 10^15 and
        // passes, while 2+999999999999999 goes one over. A stored count already over the limit is
        // refused on its own.
        const char* count; // null: refused
    } merges[] = {
        { R"({"count":"2","fpmx":[]})", R"({"count":999999999999998,"fpmx":[]})", "1000000000000000" },
        { R"({"count":"2","fpmx":[]})", R"({"count":999999999999999,"fpmx":[]})", nullptr },
        { R"({"count":"1000000000000000","fpmx":[]})", R"({"count":"1","fpmx":[]})", nullptr },
    };
    for (const auto& [stored, added, count] : merges) {
        std::string merged = "unchanged";
        ASSERT_EQ(MergeInvoiceDetails(stored, added, merged), count != nullptr) << stored << " + " << added;
        if (count == nullptr) {
            EXPECT_EQ(merged, "unchanged");
            continue;
        }
        EXPECT_EQ(merged, std::string(R"({"count":")") + count + R"(","fpmx":[]})");
        // Every accepted sum can be read back as valid details.
        EXPECT_TRUE(IsInvoiceDetails(merged));
    }
}
