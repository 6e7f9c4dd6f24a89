// The result list: rows drawn here (the list keeps check flags for 300 rows only), the import and its box.
#include "certs/ui/CertifSResultDlg.h"

#include "certs/CertFacade.h"
#include "certs/CertImportTips.h"
#include "certs/CertSearch.h"
#include "certs/ui/CertWidgets.h"
#include "controls/ListCtrlCl.h"
#include "controls/ListDrawCell.h"
#include "controls/TipDlg.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"

#include <QPainter>

using namespace certui;
using framework::ToQt;

namespace {

// Resource images for the unchecked and checked box drawn in the check column.
constexpr int kUnchecked = 306;
constexpr int kChecked = 307;

} // namespace

CCertifSResultDlg::CCertifSResultDlg(QWidget* parent, certs::CertFacade& facade)
    : CCertPopup(parent, 480, 380, QStringLiteral("确认证书文件"))
    , m_facade(facade)
    , m_list(new CListCtrlCl(this, ID_LIST))
{
    m_list->setGeometry(28, 78, 424, 228);
    // The three column widths, 48 + 170 + 206, add up to the 424 px list width.
    m_list->InsertColumn(QStringLiteral("选择"), 48);
    m_list->InsertColumn(QStringLiteral("税号"), 170);
    m_list->InsertColumn(QStringLiteral("企业名称"), 206);
    m_list->SetRowHeight(30);
    m_list->SetParentDrawn(true);
    MakeButton(this, ID_IMPORT, QStringLiteral("确认导入"), QRect(126, 326, 102, 32));
    MakeButton(this, ID_CANCEL, QStringLiteral("取消导入"), QRect(252, 326, 102, 32), false);
    // All cells are painted by DrawCell from m_rows; the list holds only the texts.
    OnMessage(framework::WM_LIST_DRAW_CELL, [this](framework::WParam, framework::LParam cell) {
        DrawCell(*reinterpret_cast<const ListDrawCell*>(cell));
        return framework::LResult { 0 };
    });
    OnMessage(framework::WM_LIST_CELL_CLICK, [this](framework::WParam column, framework::LParam row) {
        // Only a click in the check column on an existing row flips its flag. RedrawRow then
        // repaints the row so the new box picture shows.
        if (static_cast<int>(column) == kCheckColumn && row >= 0 && row < static_cast<int>(m_rows.size())) {
            m_rows[static_cast<std::size_t>(row)].checked = !m_rows[static_cast<std::size_t>(row)].checked;
            m_list->RedrawRow(static_cast<int>(row));
        }
        return framework::LResult { 0 };
    });
}

bool CCertifSResultDlg::HasRoom() const
{
    // The found rows plus the listed certificates must stay below kTableSize. With 10 certificates
    // listed, rows can be added until there are kTableSize - 10 of them.
    return static_cast<int>(m_rows.size())
        < certs::CertSearch::kTableSize - static_cast<int>(m_facade.List().Count());
}

bool CCertifSResultDlg::AddRow(const std::string& folder)
{
    // Without room, the folder is not read and the rows stay as they were.
    if (!HasRoom())
        return false;
    m_rows.push_back(certs::ReadCertSetRow(folder));
    AppendToList(m_rows.back());
    // A repaint is needed because PaintBody shows the row count.
    update();
    return true;
}

void CCertifSResultDlg::SetRows(std::vector<certs::CertSetRow> rows)
{
    // Unlike AddRow, this does not check HasRoom. The list is rebuilt, and every row is checked
    // again whatever it was before.
    m_rows = std::move(rows);
    m_list->DeleteAllItems();
    for (certs::CertSetRow& row : m_rows) {
        row.checked = true;
        AppendToList(row);
    }
    update();
}

void CCertifSResultDlg::AppendToList(const certs::CertSetRow& row)
{
    const int index = m_list->InsertItem(-1, QString());
    m_list->SetItemText(index, 1, ToQt(row.taxId));
    m_list->SetItemText(index, 2, ToQt(row.companyName));
    // The check column gets empty text but is marked as a link, so it can be clicked.
    m_list->SetCellLink(index, kCheckColumn, true);
}

void CCertifSResultDlg::ConfirmImport()
{
    // The outcome and the imported folders are stored before the box appears. The dialog ends only
    // if the box returns OK; otherwise it stays open for another try.
    m_outcome = certs::ImportCheckedRows(m_facade, m_rows, &m_imported);
    if (CTipDlg::Ask(this, certs::ImportResultTip(m_outcome)) == framework::IDOK)
        EndDialog(framework::IDOK);
}

void CCertifSResultDlg::OnButton(int id)
{
    if (id == ID_IMPORT)
        ConfirmImport();
    else if (id == ID_CANCEL)
        OnClose();
}

void CCertifSResultDlg::PaintBody(QPainter& painter)
{
    painter.setFont(framework::FontPx(14));
    painter.setPen(framework::ToQColor(kInk));
    const QString before = QStringLiteral("共查找到 ");
    const QString count = QString::number(m_rows.size());
    const QString after = QStringLiteral(" 张可导入的证书");
    const QFontMetrics metrics(painter.font());
    // The count sits in red between two ink texts. Each part starts where the previous one's
    // measured width ends, all on the baseline at y 62.
    int x = 30;
    painter.drawText(QPoint(x, 62), before);
    x += metrics.horizontalAdvance(before);
    painter.setPen(framework::ToQColor(kRed));
    painter.drawText(QPoint(x, 62), count);
    x += metrics.horizontalAdvance(count);
    painter.setPen(framework::ToQColor(kInk));
    painter.drawText(QPoint(x, 62), after);
}

void CCertifSResultDlg::DrawCell(const ListDrawCell& cell)
{
    // Rows outside m_rows are skipped, so the list cannot paint past the data.
    if (cell.row < 0 || cell.row >= static_cast<int>(m_rows.size()))
        return;
    const certs::CertSetRow& row = m_rows[static_cast<std::size_t>(cell.row)];
    QPainter& painter = *cell.painter;
    if (cell.hovered)
        painter.fillRect(cell.rect, framework::ToQColor(framework::RgbHex(0xF2FAFB)));
    painter.setPen(framework::ToQColor(framework::RgbHex(0xECEFF1)));
    painter.drawLine(cell.rect.bottomLeft(), cell.rect.bottomRight());
    // The check picture is centred in its cell, and the cell then skips the text drawing.
    if (cell.column == kCheckColumn) {
        const QPixmap box = framework::ResourceImage(row.checked ? kChecked : kUnchecked);
        painter.drawPixmap(
            cell.rect.center().x() - box.width() / 2, cell.rect.center().y() - box.height() / 2, box);
        return;
    }
    // Column 1 shows the tax id; any other column that is not the check column shows the company
    // name.
    const QString text = ToQt(cell.column == 1 ? row.taxId : row.companyName);
    painter.setFont(framework::FontPx(13));
    painter.setPen(framework::ToQColor(kInk));
    const QRect box = cell.rect.adjusted(8, 0, -4, 0);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}
