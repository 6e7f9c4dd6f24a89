// Periods, the query with its attempts, and the texts of the voucher page.
#include "FakeVoucherService.h"

#include "voucher/AuthenticatedTaxpayer.h"
#include "voucher/TaxPeriod.h"
#include "voucher/VoucherFormat.h"
#include "voucher/VoucherPage.h"

#include <gtest/gtest.h>

namespace voucher {
namespace {

// PeriodBefore steps back month by month across years: from 2026-02, 13 months back is January
// 2025, and 25 back lands on January 2024.
TEST(TaxPeriod, StepsBackAcrossJanuary)
{
    const struct {
        int year, month, back, expectYear, expectMonth;
    } cases[] = {
        { 2026, 1, 0, 2026, 1 },
        { 2026, 1, 1, 2025, 12 },
        { 2026, 1, 10, 2025, 3 },
        { 2026, 3, 2, 2026, 1 },
        { 2026, 3, 3, 2025, 12 },
        { 2026, 12, 11, 2026, 1 },
        { 2026, 2, 25, 2024, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << " minus " << c.back);
        const TaxPeriod p = PeriodBefore(c.year, c.month, c.back);
        EXPECT_EQ(p.year, c.expectYear);
        EXPECT_EQ(p.month, c.expectMonth);
    }
    // PeriodList gives twelve YYYYMM periods, starting with the given month and going backwards.
    EXPECT_EQ(PeriodList(2026, 2),
        (std::vector<std::string> { "202602", "202601", "202512", "202511", "202510", "202509", "202508",
            "202507", "202506", "202505", "202504", "202503" }));
}

// The identity is cut to 20 characters, and the range runs from day 01 to day 30, even in February
// as here.
TEST(TaxPeriod, TheQueryCoversDaysOneToThirty)
{
    const VoucherQuery q = BuildVoucherQuery("123456789012345678901234", { 2026, 2 });
    EXPECT_EQ(FieldText(q.identity), "12345678901234567890");
    EXPECT_EQ(FieldText(q.startTime), "20260201");
    EXPECT_EQ(FieldText(q.endTime), "20260230");
    EXPECT_EQ(FieldText(q.printType), "00");
}

// ReformatPeriodDate turns an eight-digit YYYYMMDD into YY/MM/DD and drops anything past the
// eighth character, while short or non-digit text stays as it is. A dashed date is not read as
// such and comes out as 15/00/07.
TEST(VoucherFormat, DatesAreRewritten)
{
    const struct {
        const char* value;
        const char* rewritten;
    } periods[] = {
        { "20150701", "15/07/01" },
        { "2015-07-01", "15/00/07" },
        { "20151231xx", "15/12/31" },
        { "", "" },
        { "2015", "2015" },
        { "abcdefgh", "abcdefgh" },
    };
    for (const auto& c : periods) {
        SCOPED_TRACE(c.value);
        char field[11] = {};
        SetField(field, c.value);
        ReformatPeriodDate(field);
        EXPECT_EQ(FieldText(field), c.rewritten);
    }
    char paid[13] = {};
    SetField(paid, "2015\\07\\15");
    ReformatPaymentDate(paid);
    // ReformatPaymentDate replaces the backslashes of the payment time with slashes.
    EXPECT_EQ(FieldText(paid), "2015/07/15");
}

// Each test starts with an authenticated taxpayer. The page is wired to the fake service, a fixed
// clock, a recorder of waits in place of sleeping, and a recorder of the state and status text at
// each repaint.
class VoucherPageTest : public testing::Test {
protected:
    void SetUp() override { SetAuthenticatedTaxpayer("91320100MA1X", "某某公司"); }

    void AnswerRecords()
    {
        // Fills two complete records whose amounts, 12.25 and 0.05, add up to 12.30, which the
        // page spells as 壹拾贰元叁角.
        service.table = [](VoucherTable& t) {
            t.count = 2;
            const char* amounts[] = { "12.25", "0.05" };
            for (int i = 0; i < 2; ++i) {
                VoucherRecord& r = t.records[i];
                SetField(r.SPHM, "3201" + std::to_string(i));
                SetField(r.NSRSBH, "91320100MA1X");
                SetField(r.NSRMC, "某某公司");
                SetField(r.NSRSWJGMC, "某区税务局");
                SetField(r.YHZH, "62220001");
                SetField(r.ZSXMMC, "增值税");
                SetField(r.ZSPMMC, "商业");
                SetField(r.SSSQ_Q, "20150701");
                SetField(r.SSSQ_Z, "20150731");
                SetField(r.SJJE, amounts[i]);
                SetField(r.JKSJ, "2015\\07\\15");
                SetField(r.BZ, "无");
            }
        };
    }

    test::FakeVoucherService service;
    // The clock reads 20 January 2026, so the newest period offered is 202601.
    platform::LocalTime now { 2026, 1, 20, 10, 0, 0, 0, 2 };
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::pair<VoucherPage::DisplayState, std::string>> repaints;
    // Declared last, since members are built in declaration order: service, now, waits and
    // repaints must exist before the page holds them. The repaint recorder reads the page itself,
    // which only happens once construction is over.
    VoucherPage page { service, [this] { return now; },
        [this](std::chrono::milliseconds ms) { waits.push_back(ms); },
        [this] { repaints.emplace_back(page.State(), page.StatusText()); } };
};

// Counting back from 202601, index 10 is 202503. With the cache flag set no wait happens, and the
// call carries the taxpayer number, days 01 and 30, and print type 00.
TEST_F(VoucherPageTest, QueriesTheSelectedPeriodForTheAuthenticatedTaxpayer)
{
    EXPECT_EQ(page.Periods().front(), "202601");
    EXPECT_EQ(page.Periods()[10], "202503");
    service.results = { 0 };
    EXPECT_TRUE(page.RunQuery(10, true));
    EXPECT_TRUE(waits.empty());
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0],
        (std::vector<std::string> { "GetTailMessage", "91320100MA1X", "20250301", "20250330", "00" }));
    EXPECT_EQ(page.State(), VoucherPage::LIST_SHOWN);
}

// Without the cache, one wait of three seconds comes before the attempt; it goes to the recorder
// rather than being slept.
TEST_F(VoucherPageTest, WaitsThreeSecondsWithoutTheCache)
{
    service.results = { 0 };
    EXPECT_TRUE(page.RunQuery(0, false));
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds> { std::chrono::seconds(3) }));
}

// With no successful answer the page tries three times, repainting the number of each attempt,
// then ends with the failure text.
TEST_F(VoucherPageTest, ThreeFailedAttemptsEndInTheFailureState)
{
    EXPECT_FALSE(page.RunQuery(0, true));
    EXPECT_EQ(service.calls.size(), 3u);
    using S = VoucherPage;
    const std::vector<std::pair<VoucherPage::DisplayState, std::string>> expected = {
        { S::QUERYING, "正在进行第 1 次查询，请稍等..." },
        { S::QUERYING, "正在进行第 2 次查询，请稍等..." },
        { S::QUERYING, "正在进行第 3 次查询，请稍等..." },
        { S::QUERY_FAILED, "请求税表数据失败，请点击重新查询按钮重试！" },
    };
    EXPECT_EQ(repaints, expected);
    EXPECT_EQ(page.State(), VoucherPage::QUERY_FAILED);
}

// The first attempt fails with -1 and the second succeeds, so only two calls are made.
TEST_F(VoucherPageTest, ASecondAttemptMaySucceed)
{
    service.results = { -1, 0 };
    AnswerRecords();
    EXPECT_TRUE(page.RunQuery(0, true));
    EXPECT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(repaints.back().first, VoucherPage::LIST_SHOWN);
    EXPECT_EQ(page.Table().count, 2);
}

// A row holds SPHM, the two item names, the period range in short dates, the amount, the payment
// date and BZ.
TEST_F(VoucherPageTest, FillsRowsHeadersAndTheAmount)
{
    service.results = { 0 };
    AnswerRecords();
    ASSERT_TRUE(page.RunQuery(0, true));
    const auto rows = page.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0],
        (std::array<std::string, 7> {
            "32010", "增值税", "商业", "15/07/01 - 15/07/31", "12.25", "2015/07/15", "无" }));
    // The payment date is rewritten in the table itself, not just in the row text.
    EXPECT_EQ(FieldText(page.Table().records[1].JKSJ), "2015/07/15");
    EXPECT_EQ(page.AmountWords(), "壹拾贰元叁角");
    EXPECT_EQ(page.HeaderTexts(),
        (std::array<std::string, 5> { "纳税人识别码：91320100MA1X", "税务征收机关：某区税务局",
            "纳税人全称：某某公司", "银行账号：62220001", "大写(合计)金额：壹拾贰元叁角" }));
}

// The second query answers with no records; the count drops to 0, so no row from the first query
// remains, and the header captions lose their values.
TEST_F(VoucherPageTest, AnEmptyListShowsBareCaptionsAndClearsTheOldTable)
{
    service.results = { 0, 0 };
    AnswerRecords();
    ASSERT_TRUE(page.RunQuery(0, true));
    service.table = nullptr;
    ASSERT_TRUE(page.RunQuery(1, true));
    EXPECT_EQ(page.Table().count, 0);
    EXPECT_TRUE(page.Rows().empty());
    EXPECT_EQ(page.HeaderTexts()[0], "纳税人识别码：");
    EXPECT_EQ(page.HeaderTexts()[4], "大写(合计)金额：");
}

} // namespace
} // namespace voucher
