// The file rows: check column, name, size by FormatSize, time by FormatEpochTime; the header band.
#include "clouddisk/ui/YPFileListDlg.h"

#include "controls/ListCtrlCl.h"
#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"
#include "envcheck/SysInfo.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "platform/Text.h"

#include <QPainter>

using namespace framework;

namespace {

// Five columns sum to 760 pixels, the list's width. They start at x 0, 25, 45, 445 and 590, which
// places the header separators and titles.
constexpr int kColumnWidths[] = { 25, 20, 400, 145, 170 };
constexpr int kUnchecked = 306;
constexpr int kChecked = 307;
constexpr int kBandTop = 3;
constexpr int kBandHeight = 28;
const QColor kBand(0xF7, 0xF7, 0xF7);
const QColor kBandLine(0xEB, 0xEB, 0xEB);
const QColor kHeaderText(0x7F, 0x7F, 0x7F);

} // namespace

CYPFileListDlg::CYPFileListDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
    , m_list(new CListCtrlCl(this, ID_LIST))
    , m_selectAll(new CMyCheckBox(this, ID_SELECT_ALL))
    , m_emptyText(new CMyStatic(this, ID_EMPTY_TEXT, ToQt(kEmptyText)))
{
    resize(kWidth, kHeight);
    for (int width : kColumnWidths)
        m_list->InsertColumn({}, width);
    m_list->SetHeaderVisible(false);
    m_list->SetRowHeight(kRowHeight);
    m_list->SetCheckColumn(COLUMN_CHECK, true, kUnchecked, kChecked);
    m_list->setGeometry(0, 31, 760, 296);
    m_selectAll->SetImages(kUnchecked, kChecked, kUnchecked);
    // Select-all sits at y 9 and is 16 pixels tall, centred in the 28-pixel band from y 3 to 31.
    // The list starts at y 31, just below the band.
    m_selectAll->setGeometry(27, kBandTop + 6, 16, 16);
    m_emptyText->SetAlignment(Qt::AlignCenter);
    m_emptyText->SetFont(14);
    m_emptyText->SetTextColour(0xA7A7A7);
    m_emptyText->setGeometry(0, 120, kWidth, 30);

    // Only clicks on a row's check cell notify m_onChecks; a negative row is not a row.
    OnMessage(WM_LIST_CELL_CLICK, [this](WParam column, LParam row) {
        // The list has already inverted the cell of its check column.
        if (row >= 0 && static_cast<int>(column) == COLUMN_CHECK && m_onChecks)
            m_onChecks();
        return LResult { 0 };
    });
    OnMessage(WM_CHECKBOX_TOGGLED, [this](WParam checked, LParam id) {
        if (id != ID_SELECT_ALL)
            return LResult { 0 };
        // Select-all sets every row to the box's new state, then notifies once rather than once
        // per row.
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            m_list->SetCellFlag(row, COLUMN_CHECK, checked != 0);
        if (m_onChecks)
            m_onChecks();
        return LResult { 0 };
    });
    // The view starts empty: the list and select-all are hidden and the empty text is shown.
    FillRows({});
}

void CYPFileListDlg::FillRows(const std::vector<CYPFile>& files)
{
    m_list->DeleteAllItems();
    // New rows always start unchecked, so select-all is cleared along with them.
    m_selectAll->SetCheck(false);
    m_hasRows = !files.empty();
    m_list->setVisible(m_hasRows);
    m_selectAll->setVisible(m_hasRows);
    m_emptyText->setVisible(!m_hasRows);
    for (const CYPFile& file : files) {
        const int row = m_list->InsertItem(-1, {});
        m_list->SetItemText(row, COLUMN_NAME, ToQt(file.fileName));
        m_list->SetItemText(row, COLUMN_SIZE, ToQt(CSysInfo::FormatSize(file.size)));
        m_list->SetItemText(row, COLUMN_TIME, ToQt(CSysInfo::FormatEpochTime(file.modifyTime)));
        // Item data keeps the file id as a number. CheckedFileIds turns it back with
        // std::to_string, so ids come back as the decimal text of that number, not as the original
        // string.
        m_list->SetItemData(row, static_cast<std::intptr_t>(platform::ParseLeadingInteger(file.fileId)));
    }
    update();
}

std::vector<std::string> CYPFileListDlg::CheckedFileIds() const
{
    std::vector<std::string> ids;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (m_list->GetCellFlag(row, COLUMN_CHECK))
            ids.push_back(std::to_string(m_list->GetItemData(row)));
    }
    return ids;
}

bool CYPFileListDlg::AnyChecked() const
{
    // Builds the whole id list only to test whether it is empty.
    return !CheckedFileIds().empty();
}

void CYPFileListDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Without the header, only the white fill is painted.
    if (!ShowsHeader())
        return;
    const QRect band(0, kBandTop, 760, kBandHeight);
    painter.fillRect(band, kBand);
    painter.setPen(kBandLine);
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    // The separators sit 5 pixels left of where the size and time columns start (445 and 590). The
    // titles start at 50, 445 and 590.
    for (int x : { 440, 585 })
        painter.drawLine(x, band.top() + 7, x, band.bottom() - 7);
    painter.setFont(FontPx(13));
    painter.setPen(kHeaderText);
    const std::pair<int, const char*> headers[]
        = { { 50, "文件名称" }, { 445, "文件大小" }, { 590, "修改时间" } };
    for (const auto& [x, text] : headers)
        painter.drawText(
            QRect(x, band.top(), 140, band.height()), Qt::AlignLeft | Qt::AlignVCenter, ToQt(text));
}
