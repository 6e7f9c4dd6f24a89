// The voucher list decoding chain, fed by an independent encoder.
#include "VoucherTestEncoder.h"

#include "voucher/FixedField.h"
#include "voucher/VoucherListDecoder.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace voucher {
namespace {

// Every decode uses this default key unless a case passes its own, and the encoder's default is
// the same setting, so the two agree.
constexpr std::string_view kKey = setting::kDesKeyY.defaultValue;

// Holds the result and the table of one decode; the table sits behind a pointer so Decoded moves
// out of Decode without copying the records.
struct Decoded {
    int result;
    std::unique_ptr<VoucherTable> table;
};

Decoded Decode(std::string_view resultText, std::string_view key = kKey)
{
    // The count is preset to 77, a value no case expects, so each check of count proves that the
    // decoder wrote it, 0 included.
    Decoded d { 0, std::make_unique<VoucherTable>() };
    d.table->count = 77;
    d.result = DecodeVoucherList(resultText, key, *d.table);
    return d;
}

// Builds n SPXX elements whose SPHM values are T0, T1, ... T<n-1>; every other element keeps the
// encoder's default v<name>.
std::vector<std::string> Records(int n)
{
    std::vector<std::string> spxx;
    for (int i = 0; i < n; ++i)
        spxx.push_back(test::SpxxElement({ { "SPHM", "T" + std::to_string(i) } }));
    return spxx;
}

// Each broken input must give -1 and empty the table from 77 to 0. Cutting one hex digit leaves an
// odd length, while cutting two drops a whole byte, so the cipher text is no longer a multiple of
// eight bytes.
TEST(VoucherListDecoder, RefusesResultsThatDoNotDecode)
{
    const std::string good = test::EncodeVoucherList(test::VoucherXmlDocument(Records(1)));
    const struct {
        const char* name;
        std::string text;
        std::string_view key;
    } cases[] = {
        { "empty", "", kKey },
        { "odd length", good.substr(0, good.size() - 1), kKey },
        { "not hexadecimal", "ZZ" + good.substr(2), kKey },
        { "not whole DES blocks", good.substr(0, good.size() - 2), kKey },
        { "wrong key", good, "ABCDEFGH" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = Decode(c.text, c.key);
        EXPECT_EQ(d.result, -1);
        EXPECT_EQ(d.table->count, 0);
    }
}

// The text is encoded as upper-case hex with an eight-byte key, then decoded from lower-case hex
// with extra key bytes; success shows that letter case and the key bytes past the eighth are both
// ignored.
TEST(VoucherListDecoder, AcceptsEitherLetterCaseAndOnlyTheFirstEightKeyBytes)
{
    const std::string hex = test::EncodeVoucherList(test::VoucherXmlDocument(Records(2)), "QW&VB-MX");
    Decoded d = Decode(platform::ToLowerAscii(hex), "QW&VB-MXother");
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.table->count, 2);
}

TEST(VoucherListDecoder, ReadsRecordsFieldByField)
{
    const std::string xml = test::VoucherXmlDocument({ test::SpxxElement({ { "SPHM", "320100001" },
        { "NSRMC", "某某科技有限公司" }, { "SJJE", "12.30" }, { "JKSJ", "2015\\07\\15" } }) });
    Decoded d = Decode(test::EncodeVoucherList(xml));
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.table->count, 1);
    const VoucherRecord& r = d.table->records[0];
    EXPECT_EQ(FieldText(r.SPHM), "320100001");
    EXPECT_EQ(FieldText(r.NSRMC), "某某科技有限公司");
    EXPECT_EQ(FieldText(r.SJJE), "12.30");
    // The decoder keeps the backslashes; turning them into slashes is left to ReformatPaymentDate.
    EXPECT_EQ(FieldText(r.JKSJ), "2015\\07\\15");
    // WSZKJSJ was not given, so it holds the encoder's default value.
    EXPECT_EQ(FieldText(r.WSZKJSJ), "vWSZKJSJ");
}

// Each document decrypts and decodes, so the result is 0, but without SPXXS directly under a
// RESPONSE root the list comes out empty rather than as an error.
TEST(VoucherListDecoder, DocumentsWithoutTheStructureGiveAnEmptyList)
{
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        { "no SPXXS", "<RESPONSE><HEAD>0</HEAD></RESPONSE>" },
        { "other root", "<REPLY><SPXXS>" + test::SpxxElement() + "</SPXXS></REPLY>" },
        { "SPXXS not under the root",
            "<RESPONSE><X><SPXXS>" + test::SpxxElement() + "</SPXXS></X></RESPONSE>" },
        { "not XML", "no document here" },
        { "unclosed", "<RESPONSE><SPXXS>" + test::SpxxElement() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = Decode(test::EncodeVoucherList(c.xml));
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.table->count, 0);
    }
}

// 101 records are sent; only the first 100 are kept, in order, so the last one stored is T99.
TEST(VoucherListDecoder, StoresAtMostOneHundredRecords)
{
    Decoded d = Decode(test::EncodeVoucherList(test::VoucherXmlDocument(Records(101))));
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.table->count, 100);
    EXPECT_EQ(FieldText(d.table->records[99].SPHM), "T99");
}

// The third record lacks BZ. Reading stops there: the count stays 2, the fields read before the
// gap remain in records[2], and the fourth record is never touched.
TEST(VoucherListDecoder, AnIncompleteRecordStopsTheReadingUncounted)
{
    std::vector<std::string> spxx = Records(4);
    spxx[2] = test::SpxxElement({ { "SPHM", "T2" }, { "YHZH", "6222" } }, "BZ");
    Decoded d = Decode(test::EncodeVoucherList(test::VoucherXmlDocument(spxx)));
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.table->count, 2);
    const VoucherRecord& partial = d.table->records[2];
    EXPECT_EQ(FieldText(partial.SPHM), "T2");
    EXPECT_EQ(FieldText(partial.YHZH), "6222");
    EXPECT_EQ(FieldText(partial.BZ), "");
    EXPECT_EQ(FieldText(d.table->records[3].SPHM), "");
}

TEST(VoucherListDecoder, ElementsAreSearchedForwardInRecordOrder)
{
    // NSRSBH before SPHM: the search for NSRSBH starts after SPHM and finds nothing.
    std::string spxx = test::SpxxElement({}, "NSRSBH");
    // Inserting right after the opening tag puts NSRSBH ahead of SPHM, where the forward search no
    // longer looks.
    spxx.insert(std::string("<SPXX>").size(), "<NSRSBH>early</NSRSBH>");
    // Unknown elements between the known ones are passed over.
    std::string withExtras = test::SpxxElement();
    // This second SPHM comes after the real one, so the first one found, vSPHM, is the value kept.
    withExtras.insert(withExtras.find("<SL>"), "<EXTRA>x</EXTRA><SPHM>later</SPHM>");
    Decoded d = Decode(test::EncodeVoucherList(test::VoucherXmlDocument({ withExtras, spxx })));
    EXPECT_EQ(d.result, 0);
    // Only the first record counts; the second stops at its missing NSRSBH, but its SPHM was
    // already stored.
    EXPECT_EQ(d.table->count, 1);
    EXPECT_EQ(FieldText(d.table->records[0].SPHM), "vSPHM");
    EXPECT_EQ(FieldText(d.table->records[1].SPHM), "vSPHM");
}

// NSRMC takes at most 64 bytes. 70 ASCII bytes become 64. The 23 three-byte characters make 69
// bytes, and cutting at 64 would split the 22nd character, so 21 characters, 63 bytes, remain.
TEST(VoucherListDecoder, ValuesAreCutToTheFieldWidthAtACharacterBoundary)
{
    const std::string ascii(70, 'N');
    std::string chinese;
    for (int i = 0; i < 23; ++i)
        chinese += "税"; // 69 bytes
    const std::string xml = test::VoucherXmlDocument(
        { test::SpxxElement({ { "NSRMC", ascii } }), test::SpxxElement({ { "NSRMC", chinese } }) });
    Decoded d = Decode(test::EncodeVoucherList(xml));
    ASSERT_EQ(d.table->count, 2);
    EXPECT_EQ(FieldText(d.table->records[0].NSRMC), std::string(64, 'N'));
    EXPECT_EQ(FieldText(d.table->records[1].NSRMC), chinese.substr(0, 63));
}

// The same document in GBK must come back as UTF-8 text; the ASSERT_NE makes sure the conversion
// changed the bytes, so the GBK path is really exercised.
TEST(VoucherListDecoder, AGbkDocumentLoadsOnTheSecondAttempt)
{
    const std::string utf8
        = test::VoucherXmlDocument({ test::SpxxElement({ { "NSRMC", "南京某某商贸有限公司" } }) });
    const std::string gbk = platform::Utf8ToGbk(utf8);
    ASSERT_NE(gbk, utf8);
    Decoded d = Decode(test::EncodeVoucherList(gbk));
    EXPECT_EQ(d.result, 0);
    ASSERT_EQ(d.table->count, 1);
    EXPECT_EQ(FieldText(d.table->records[0].NSRMC), "南京某某商贸有限公司");
}

TEST(VoucherListDecoder, Base64SkipsForeignCharactersAndStopsAtAZeroByte)
{
    const std::string xml = test::VoucherXmlDocument(Records(3));
    std::string b64 = test::Base64Encode(xml);
    // Inserts a line break after every 64 characters; the step is 66 because each inserted pair
    // shifts the next position by two.
    for (std::size_t at = 64; at < b64.size(); at += 66)
        b64.insert(at, "\r\n");
    // Inserts a character outside the Base64 alphabet, which the decoder must skip.
    b64.insert(10, "*");
    Decoded spread = Decode(test::EncryptToHex(b64));
    EXPECT_EQ(spread.result, 0);
    EXPECT_EQ(spread.table->count, 3);

    // After a zero byte the rest is ignored: only the first document is read.
    const std::string first = test::Base64Encode(test::VoucherXmlDocument(Records(1)));
    Decoded cut = Decode(test::EncryptToHex(first + std::string(1, '\0') + test::Base64Encode("garbage")));
    EXPECT_EQ(cut.result, 0);
    EXPECT_EQ(cut.table->count, 1);
}

// Both padding forms must decode: with the trailing '=' removed, and with more '=' and a line
// break after the padding.
TEST(VoucherListDecoder, UnpaddedBase64AndTextAfterThePaddingDecode)
{
    const std::string xml = test::VoucherXmlDocument(Records(2));
    std::set<std::size_t> paddings;
    // Blanks after the document shift its length through every remainder of three.
    for (const char* blanks : { "", " ", "  " }) {
        const std::string b64 = test::Base64Encode(xml + blanks);
        // kept is the length without padding; the difference from the full length is the padding
        // count, 0, 1 or 2 depending on the document length modulo three.
        const std::size_t kept = b64.find_last_not_of('=') + 1;
        paddings.insert(b64.size() - kept);
        SCOPED_TRACE(b64.substr(kept - 4));
        Decoded unpadded = Decode(test::EncryptToHex(b64.substr(0, kept)));
        EXPECT_EQ(unpadded.result, 0);
        EXPECT_EQ(unpadded.table->count, 2);
        Decoded trailed = Decode(test::EncryptToHex(b64 + "=\r\n=="));
        EXPECT_EQ(trailed.result, 0);
        EXPECT_EQ(trailed.table->count, 2);
    }
    // Proves that the three runs really covered all three padding counts.
    EXPECT_EQ(paddings, (std::set<std::size_t> { 0, 1, 2 }));
}

} // namespace
} // namespace voucher
