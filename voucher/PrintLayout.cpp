// Layout of the printed electronic tax payment voucher.
#include "PrintLayout.h"

#include "FixedField.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace voucher {
namespace {

// Resource number of the image placed in the footer, beside the stacked characters.
constexpr int kSealResource = 255;
constexpr std::string_view kFace = "微软雅黑";
// The frame's right edge, where the header values and the column texts end, in thousandths of the width.
constexpr int kFrameRight = 950;
// The space kept free before the next column.
constexpr int kColumnGap = 8;

// Builds the items with positions given in thousandths of the page width.
class PageBuilder {
public:
    explicit PageBuilder(int width)
        : m_width(width)
    {
    }

    // Converts thousandths of the width into device units; the product is taken in long long so
    // that width * n cannot overflow int. With width 4800, Du(950) is 4560.
    int Du(int n) const { return static_cast<int>(static_cast<long long>(m_width) * n / 1000); }

    // A text that may reach `right` less the column gap (0: no limit).
    void Text(int x, int y, std::string text, const PrintFont& font, int right = 0)
    {
        // The width is measured from x: for column 0 on a page 1000 units wide, right 200 gives
        // Du(192) - Du(30) = 162 units.
        TextAt(Du(x), Du(y), std::move(text), font, right > 0 ? Du(right - kColumnGap) - Du(x) : 0);
    }
    void TextAt(int x, int y, std::string text, const PrintFont& font, int width = 0)
    {
        PrintItem item;
        item.kind = PrintItem::TEXT;
        item.x = x;
        item.y = y;
        item.text = std::move(text);
        item.font = font;
        item.width = width;
        m_layout.items.push_back(std::move(item));
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        PrintItem item;
        item.kind = PrintItem::LINE;
        item.x = Du(x1);
        item.y = Du(y1);
        item.x2 = Du(x2);
        item.y2 = Du(y2);
        m_layout.items.push_back(std::move(item));
    }
    void Image(int resource, int x, int y, int w, int h)
    {
        PrintItem item;
        item.kind = PrintItem::IMAGE;
        item.resource = resource;
        item.x = Du(x);
        item.y = Du(y);
        item.x2 = Du(w);
        item.y2 = Du(h);
        m_layout.items.push_back(std::move(item));
    }
    // Moves the layout out and leaves the builder empty, so it is called once, at the end.
    PageLayout Take() { return std::move(m_layout); }

private:
    int m_width;
    PageLayout m_layout;
};

struct Column {
    int x;
    const char* header;
};
constexpr std::array<Column, 7> kColumns = { {
    { 30, "系统票税号" },
    { 200, "税(费)种" },
    { 260, "税(品)目" },
    { 450, "所属日期(年/月/日)" },
    { 600, "实缴金额" },
    { 700, "缴款日期" },
    { 800, "备注" },
} };

// Where column c's texts end: the next column, or the frame after the last.
int ColumnRight(std::size_t c)
{
    // Column 0 ends at 200, where column 1 starts; the last column, at 800, ends at the frame's
    // 950.
    return c + 1 < kColumns.size() ? kColumns[c + 1].x : kFrameRight;
}

std::string Format(const char* format, std::string_view value)
{
    char text[512];
    // The value is copied to gain a terminating zero; results longer than 511 bytes are cut short,
    // and format must take exactly one %s.
    std::snprintf(text, sizeof text, format, std::string(value).c_str());
    return text;
}

// The first record's value when every record of the table shares it, otherwise empty.
template <std::size_t N> std::string SharedValue(const VoucherTable& table, char (VoucherRecord::*field)[N])
{
    // An empty table and any record that differs both give an empty text, so the header then shows
    // only its label.
    if (table.count == 0)
        return {};
    const std::string_view first = FieldText(table.records[0].*field);
    for (int i = 1; i < table.count; ++i)
        if (FieldText(table.records[i].*field) != first)
            return {};
    return std::string(first);
}

// Tabs shown as \t so that a dump keeps one item per line.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text)
        out += c == '\t' ? std::string("\\t") : std::string(1, c);
    return out;
}

} // namespace

int RowsPerPage(int width, int height)
{
    if (width <= 0)
        return 1;
    // height * 1000 / width is the page height in thousandths of the width; 240 of it and four
    // 20-unit rows stay free. Example: width 1000, height 707 gives (707 - 240) / 20 - 4 = 19
    // rows, and with 19 rows the frame bottom 20 * (19 + 2 + 12) = 660 stays inside 707.
    const long long rows = ((static_cast<long long>(height) * 1000 / width) - 240) / 20 - 4;
    return static_cast<int>(std::clamp<long long>(rows, 1, VoucherTable::kCapacity));
}

int PageCount(int records, int rowsPerPage)
{
    if (records <= 0 || rowsPerPage <= 0)
        return 0;
    // Rounds up: 45 records at 19 a page make 3 pages; no records or no rows give 0.
    return (records + rowsPerPage - 1) / rowsPerPage;
}

PageLayout LayoutVoucherPage(const PrintPageInput& input)
{
    const VoucherTable& table = *input.table;
    const PrintFont title { std::string(kFace), 135, false };
    const PrintFont body { std::string(kFace), 90, false };
    const PrintFont header { std::string(kFace), 90, true };
    PageBuilder page(input.width);

    page.TextAt(page.Du(438), static_cast<int>(static_cast<long long>(input.height) * 17 / 1000),
        "Norvale省国家税务电子缴款凭证", title);

    char date[64];
    std::snprintf(date, sizeof date, "打印日期:%04d/%02d/%02d", input.printDate.year, input.printDate.month,
        input.printDate.day);
    page.Text(10, 30, date, body);
    page.Text(10, 50, "防伪码", body);
    page.Line(10, 70, 950, 70);
    // The taxpayer number and name come from the first record, so an empty table prints the labels
    // with empty values.
    const VoucherRecord* first = table.count > 0 ? &table.records[0] : nullptr;
    page.Text(20, 80, Format("纳税人识别码:\t\t\t%s", first ? FieldText(first->NSRSBH) : ""), body, 500);
    page.Text(20, 100, Format("纳税人全称:\t\t\t\t%s", first ? FieldText(first->NSRMC) : ""), body, 500);
    page.Text(500, 80, Format("税务征收机关:\t\t\t%s", SharedValue(table, &VoucherRecord::NSRSWJGMC)), body,
        kFrameRight);
    page.Text(
        500, 100, Format("银行账号:\t\t\t\t%s", SharedValue(table, &VoucherRecord::YHZH)), body, kFrameRight);
    page.Line(10, 120, 950, 120);

    const int begin = input.page * input.rowsPerPage;
    // A page past the end gives 0 rows, not a negative count: with 45 records at 19 a page, page 2
    // starts at 38 and takes 7 rows.
    const int rows = std::clamp(table.count - begin, 0, input.rowsPerPage);
    for (int i = 0; i < rows; ++i) {
        const VoucherRecord& r = table.records[begin + i];
        const std::array<std::string, kColumns.size()> cells = { std::string(FieldText(r.SPHM)),
            std::string(FieldText(r.ZSXMMC)), std::string(FieldText(r.ZSPMMC)),
            std::string(FieldText(r.SSSQ_Q)) + "-" + std::string(FieldText(r.SSSQ_Z)),
            std::string(FieldText(r.SJJE)), std::string(FieldText(r.JKSJ)), std::string(FieldText(r.BZ)) };
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            page.Text(kColumns[c].x, 140 + 20 * i, cells[c], body, ColumnRight(c));
    }

    // The footer is placed as if there were at least 3 rows, so a short page keeps the same
    // spacing; rows sit at y = 140 + 20 * i, so the amount line at 20 * (R + 6) lies 40
    // thousandths below the last row.
    const int R = std::max(rows, 3) + 2;
    // Set in from the frame's left line, as the header texts are.
    page.Text(20, 20 * (R + 6), "大写(合计)金额：" + input.amountWords, body, kFrameRight);
    page.Line(10, 20 * (R + 7), 950, 20 * (R + 7));
    const std::array<const char*, 4> authority = { "税", "务", "机", "关" };
    for (std::size_t i = 0; i < authority.size(); ++i)
        page.Text(30, 20 * R + 150 + 20 * static_cast<int>(i), authority[i], body);
    page.Image(kSealResource, 130, 20 * R + 150, 80, 80);
    page.Text(370, 20 * R + 150,
        "说明：本缴款凭证仅作为纳税人记账核算凭证使用，电子缴款的，需与银行对账单电子划缴记录核对一致方有效"
        "。",
        body, kFrameRight);
    page.Text(370, 20 * R + 170,
        "纳税人如需汇总开具正式完税证明，请凭税务登记证或身份证明到主管税务机关开具。", body, kFrameRight);

    const int bottom = 20 * (R + 12);
    page.Line(10, bottom, 950, bottom);
    page.Line(10, 70, 10, bottom);
    page.Line(950, 70, 950, bottom);
    // The two dividers split the footer band: x 100 lies between the stacked characters and the
    // image at 130, x 360 between the image and the notes at 370.
    page.Line(100, 20 * (R + 7), 100, bottom);
    page.Line(360, 20 * (R + 7), 360, bottom);

    // The column headers sit at y 120, the height of the line drawn above the rows, and each ends
    // where ColumnRight puts it.
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        page.Text(kColumns[c].x, 120, kColumns[c].header, header, ColumnRight(c));
    return page.Take();
}

std::string PageLayout::Dump() const
{
    std::ostringstream out;
    for (const PrintItem& item : items) {
        switch (item.kind) {
        case PrintItem::TEXT:
            out << "text " << item.x << ',' << item.y << ' ' << item.font.face << ' '
                << item.font.decipoints / 10 << '.' << item.font.decipoints % 10
                << (item.font.bold ? "pt bold" : "pt");
            if (item.width > 0)
                out << " width " << item.width;
            out << " \"" << Escaped(item.text) << "\"\n";
            break;
        case PrintItem::LINE:
            out << "line " << item.x << ',' << item.y << ' ' << item.x2 << ',' << item.y2 << '\n';
            break;
        case PrintItem::IMAGE:
            out << "image " << item.resource << ' ' << item.x << ',' << item.y << ' ' << item.x2 << 'x'
                << item.y2 << '\n';
            break;
        }
    }
    return out.str();
}

} // namespace voucher
