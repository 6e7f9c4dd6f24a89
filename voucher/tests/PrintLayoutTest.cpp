// Pagination, the items of a printed page, the print run and the report batches.
#include "FakeVoucherService.h"

#include "voucher/FixedField.h"
#include "voucher/PrintLayout.h"
#include "voucher/PrintReport.h"
#include "voucher/VoucherPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace voucher {
namespace {

// A4 landscape at 300 dpi: the height is 0.707 of the width.
constexpr int kWidth = 3508;
// With the width of 3508, this gives the A4 landscape ratio 2480 / 3508 ≈ 0.707, which yields 19
// rows per page.
constexpr int kHeight = 2480;

// Record i gets SPHM "T(i+1)", and all records share the number, names, office and period. YHZH
// alternates between "62220" and "62221", so any two records differ only in the bank account.
std::unique_ptr<VoucherTable> Table(int count)
{
    auto table = std::make_unique<VoucherTable>();
    table->count = count;
    for (int i = 0; i < count; ++i) {
        VoucherRecord& r = table->records[i];
        SetField(r.SPHM, "T" + std::to_string(i + 1));
        SetField(r.NSRSBH, "91320100MA1X");
        SetField(r.NSRMC, "某某公司");
        SetField(r.NSRSWJGMC, "某区税务局");
        SetField(r.YHZH, "6222" + std::to_string(i % 2));
        SetField(r.SSSQ_Q, "15/07/01");
        SetField(r.SSSQ_Z, "15/07/31");
        SetField(r.SJJE, "1.00");
        SetField(r.JKSJ, "2015/07/15");
    }
    return table;
}

// Returns the first TEXT item whose text matches exactly, skipping lines and images, or null when
// there is none.
const PrintItem* FindText(const PageLayout& layout, std::string_view text)
{
    auto it = std::find_if(layout.items.begin(), layout.items.end(),
        [&](const PrintItem& item) { return item.kind == PrintItem::TEXT && item.text == text; });
    return it == layout.items.end() ? nullptr : &*it;
}

// Rows depend on the page shape, not its size: 1000x707 and 3508x2480 both give 19, portrait
// 2480x3508 gives 54, and a very flat or zero-width page still gets 1.
TEST(PrintLayout, RowsPerPageFollowThePageShape)
{
    const struct {
        int width, height, rows;
    } cases[] = {
        { 1000, 707, 19 },
        { kWidth, kHeight, 19 },
        { 2480, 3508, 54 },
        { 1000, 200, 1 },
        { 0, 100, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(RowsPerPage(c.width, c.height), c.rows);
    }
    // The page count is the record count divided by rows, rounded up: 20 at 19 rows gives 2, 38
    // gives 2, and 0 records give no page.
    EXPECT_EQ(PageCount(19, 19), 1);
    EXPECT_EQ(PageCount(20, 19), 2);
    EXPECT_EQ(PageCount(38, 19), 2);
    EXPECT_EQ(PageCount(0, 19), 0);
}

TEST(PrintLayout, ThePositionsScaleWithThePageWidth)
{
    auto table = Table(2);
    // A 2000x1414 page keeps the 0.707 shape, so it gets 19 rows, and each thousandth of the width
    // is 2 pixels.
    PrintPageInput input { table.get(), 0, 19, 2000, 1414, "贰元", { 2026, 1, 5 } };
    const PageLayout page = LayoutVoucherPage(input);

    const PrintItem* title = FindText(page, "Norvale省国家税务电子缴款凭证");
    ASSERT_NE(title, nullptr);
    // The title's x of 876 is twice the 438 seen in the 1000-wide dump, while its y follows the
    // height: 1414 * 17 / 1000 = 24.
    EXPECT_EQ(title->x, 876);
    EXPECT_EQ(title->y, 1414 * 17 / 1000);
    EXPECT_EQ(title->font.decipoints, 135);

    const PrintItem* date = FindText(page, "打印日期:2026/01/05");
    ASSERT_NE(date, nullptr);
    // The print date sits 30 thousandths of the width down, which is 60 at width 2000.
    EXPECT_EQ(date->y, 60);

    // R = max(2, 3) + 2 = 5: the amount at 20 * 11, the seal at 20 * 5 + 150.
    const PrintItem* amount = FindText(page, "大写(合计)金额：贰元");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->y, 2000 * 220 / 1000);
    // The seal is the only IMAGE item, drawn from resource 255. Its y of 500 is 250 thousandths of
    // the width, and its x2 of 160 is twice the 80 in the 1000-wide dump, so its size scales too.
    auto seal = std::find_if(page.items.begin(), page.items.end(),
        [](const PrintItem& item) { return item.kind == PrintItem::IMAGE; });
    ASSERT_NE(seal, page.items.end());
    EXPECT_EQ(seal->resource, 255);
    EXPECT_EQ(seal->y, 2 * 250);
    EXPECT_EQ(seal->x2, 160);

    // Rows begin 140 thousandths down (T20 alone on page two) and step by 20. The second row
    // therefore sits at 160 thousandths, which is 320 at width 2000.
    const PrintItem* second = FindText(page, "T2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 60);
    EXPECT_EQ(second->y, 2 * 160);
    // Column headers such as 备注 are set in bold.
    const PrintItem* header = FindText(page, "备注");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->font.bold);
}

// Widths are in thousandths of the page width, scaled: a text runs up to the next column's x, or
// the frame at 950, less a gap of 8. At width 2000, 2015/07/15 at 1400 stops before 备注 at 1600:
// 1600 - 1400 - 16 = 184. The title carries width 0.
TEST(PrintLayout, TextsKeepClearOfTheNextColumnAndTheFrame)
{
    auto table = Table(1);
    const PageLayout page = LayoutVoucherPage({ table.get(), 0, 19, 2000, 1414, "壹元", { 2026, 3, 9 } });
    const struct {
        const char* text;
        int x;
        int width;
    } cases[] = {
        { "T1", 60, 324 }, // up to column 200, less the gap of 8
        { "15/07/01-15/07/31", 900, 284 },
        { "2015/07/15", 1400, 184 },
        { "备注", 1600, 284 }, // the last column ends at the frame (950)
        { "税(费)种", 400, 104 },
        { "纳税人识别码:\t\t\t91320100MA1X", 40, 944 }, // the left half ends where the right one begins
        { "税务征收机关:\t\t\t某区税务局", 1000, 884 },
        { "大写(合计)金额：壹元", 40, 1844 }, // inside the frame, as the header texts
        { "Norvale省国家税务电子缴款凭证", 876, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PrintItem* item = FindText(page, c.text);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->x, c.x);
        EXPECT_EQ(item->width, c.width);
    }
}

// A header value is printed only when every record has the same value. YHZH differs here, so the
// bank account label is printed with nothing after it.
TEST(PrintLayout, HeaderValuesSharedByAllRecordsOnly)
{
    auto table = Table(2); // YHZH differs between the two records
    const PageLayout page = LayoutVoucherPage({ table.get(), 0, 19, kWidth, kHeight, "", {} });
    EXPECT_NE(FindText(page, "纳税人识别码:\t\t\t91320100MA1X"), nullptr);
    EXPECT_NE(FindText(page, "税务征收机关:\t\t\t某区税务局"), nullptr);
    EXPECT_NE(FindText(page, "银行账号:\t\t\t\t"), nullptr);
    EXPECT_NE(FindText(page, "15/07/01-15/07/31"), nullptr);
}

// Each dump line gives the kind, position, font, size in points (135 decipoints as 13.5pt), then
// bold and width when present, then the quoted text with tabs escaped. The line item shows the
// frame spanning 10 to 950.
TEST(PrintLayout, DumpsOneLinePerItem)
{
    auto table = Table(1);
    const PageLayout page = LayoutVoucherPage({ table.get(), 0, 19, 1000, 707, "壹元", { 2026, 3, 9 } });
    const std::string dump = page.Dump();
    EXPECT_EQ(static_cast<std::size_t>(std::count(dump.begin(), dump.end(), '\n')), page.items.size());
    EXPECT_NE(
        dump.find("text 438,12 微软雅黑 13.5pt \"Norvale省国家税务电子缴款凭证\"\n"), std::string::npos);
    EXPECT_NE(dump.find("line 10,70 950,70\n"), std::string::npos);
    EXPECT_NE(dump.find("text 20,80 微软雅黑 9.0pt width 472 \"纳税人识别码:\\t\\t\\t91320100MA1X\"\n"),
        std::string::npos);
    EXPECT_NE(dump.find("image 255 130,250 80x80\n"), std::string::npos);
    EXPECT_NE(dump.find("text 800,120 微软雅黑 9.0pt bold width 142 \"备注\"\n"), std::string::npos);
}

// Logs each device call in order. ChoosePrinter and Open return the configured flags, and
// StartPage fails once the number of pages drawn equals failPage. DrawPage keeps a copy of each
// layout.
class RecordingDevice : public PrintDevice {
public:
    bool choose = true;
    bool open = true;
    int failPage = -1;
    std::vector<std::string> events;
    std::vector<PageLayout> pages;

    bool ChoosePrinter() override { return Log("choose", choose); }
    bool Open() override { return Log("open", open); }
    bool StartDoc(std::string_view name) override { return Log("doc " + std::string(name), true); }
    int PageWidth() const override { return kWidth; }
    int PageHeight() const override { return kHeight; }
    // With failPage at -1 this never matches, so every page starts.
    bool StartPage() override { return Log("page", static_cast<int>(pages.size()) != failPage); }
    void DrawPage(const PageLayout& layout) override { pages.push_back(layout); }
    void EndPage() override { events.push_back("end page"); }
    void AbortDoc() override { events.push_back("abort"); }
    void EndDoc() override { events.push_back("end doc"); }

private:
    bool Log(std::string event, bool ok)
    {
        events.push_back(std::move(event));
        return ok;
    }
};

// At 19 rows, page one holds T1 to T19 and page two holds only T20, in the first row at 3508 * 140
// / 1000 = 491. Each page is wrapped in page and end page, and the run ends with end doc.
TEST(VoucherPrinting, TwentyRecordsPrintOnTwoPages)
{
    auto table = Table(20);
    RecordingDevice device;
    EXPECT_EQ(PrintVouchers(device, *table, "贰拾元", { 2026, 1, 1 }), PrintOutcome::PRINTED);
    ASSERT_EQ(device.pages.size(), 2u);
    EXPECT_NE(FindText(device.pages[0], "T19"), nullptr);
    EXPECT_EQ(FindText(device.pages[0], "T20"), nullptr);
    const PrintItem* last = FindText(device.pages[1], "T20");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->y, kWidth * 140 / 1000);
    EXPECT_EQ(device.events,
        (std::vector<std::string> { "choose", "open", "doc CDC::StartDoc() Code Fragment", "page", "end page",
            "page", "end page", "end doc" }));

    auto nineteen = Table(19);
    RecordingDevice single;
    // 19 records fill exactly one page.
    EXPECT_EQ(PrintVouchers(single, *nineteen, "", {}), PrintOutcome::PRINTED);
    EXPECT_EQ(single.pages.size(), 1u);
}

// An empty table never touches the device. A declined printer choice gives CANCELLED, and a failed
// open gives FAILED with nothing drawn. A second page that cannot start ends the run with abort
// after one page.
TEST(VoucherPrinting, StopsWithoutPrinting)
{
    auto empty = Table(0);
    RecordingDevice untouched;
    EXPECT_EQ(PrintVouchers(untouched, *empty, "", {}), PrintOutcome::NOTHING);
    EXPECT_TRUE(untouched.events.empty());

    auto table = Table(3);
    RecordingDevice cancelled;
    cancelled.choose = false;
    EXPECT_EQ(PrintVouchers(cancelled, *table, "", {}), PrintOutcome::CANCELLED);

    RecordingDevice unopened;
    unopened.open = false;
    EXPECT_EQ(PrintVouchers(unopened, *table, "", {}), PrintOutcome::FAILED);
    EXPECT_TRUE(unopened.pages.empty());

    auto many = Table(40);
    RecordingDevice failing;
    failing.failPage = 1;
    EXPECT_EQ(PrintVouchers(failing, *many, "", {}), PrintOutcome::FAILED);
    EXPECT_EQ(failing.pages.size(), 1u);
    EXPECT_EQ(failing.events.back(), "abort");
}

// Ticket numbers (SPHM) are joined with commas, five per batch: 7 records give 5 + 2, and 0
// records give no batch.
TEST(PrintReport, SendsTicketNumbersFiveAtATime)
{
    const struct {
        int records;
        std::vector<std::string> batches;
    } cases[] = {
        { 7, { "T1,T2,T3,T4,T5", "T6,T7" } },
        { 5, { "T1,T2,T3,T4,T5" } },
        { 1, { "T1" } },
        { 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        EXPECT_EQ(PrintReportBatches(*Table(c.records)), c.batches);
    }

    auto seven = Table(7);
    test::FakeVoucherService service;
    // Each batch goes out as PrintResult with print type "04", and an answer of 1 counts as
    // accepted.
    service.results = { 1, 1 };
    EXPECT_TRUE(SendPrintReport(service, "91320100MA1X", *seven));
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[1], (std::vector<std::string> { "PrintResult", "91320100MA1X", "04", "T6,T7" }));

    test::FakeVoucherService refusing;
    // The first answer of 0 stops the run: the second batch is never sent, and the report returns
    // false.
    refusing.results = { 0, 1 };
    EXPECT_FALSE(SendPrintReport(refusing, "91320100MA1X", *seven));
    EXPECT_EQ(refusing.calls.size(), 1u);
}

} // namespace
} // namespace voucher
