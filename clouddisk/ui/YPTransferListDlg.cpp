// Drawing and clicks of the transfer rows; the rows are rebuilt from snapshots on the UI thread.
#include "clouddisk/ui/YPTransferListDlg.h"

#include "clouddisk/ui/FileTypeIcon.h"
#include "controls/ListCtrlCl.h"
#include "controls/ListDrawCell.h"
#include "controls/MyStatic.h"
#include "controls/TipDlg.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>

using namespace framework;

namespace {

// Widths of the name, status, pause and delete columns. They are inserted in this order, so their
// indexes match the Column enum; together they take 765 of the 776 pixels.
constexpr int kColumnWidths[] = { 345, 270, 40, 110 };
// The bar shares its width with the row builder, so row.progress, which is drawn as a filled width
// in pixels, is measured on the same scale.
constexpr int kBarWidth = clouddisk::TransferRows::kBarWidth;
constexpr int kBarHeight = 9;
const QColor kRowBackground(0xF6, 0xF6, 0xF6);
const QColor kSeparator(0xEB, 0xEB, 0xEB);
const QColor kBarFilled(0x0C, 0xAF, 0xC1);
const QColor kBarRest(0xE1, 0xE1, 0xE1);
const QColor kInk(0x43, 0x43, 0x43);
const QColor kGrey(0x9D, 0x9D, 0x9D);
const QColor kFailed(0xFF, 0x65, 0x00);

constexpr int kResumeImage = 295;
constexpr int kResumeOverImage = 296;
constexpr int kPauseImage = 297;
constexpr int kPauseOverImage = 300;
constexpr int kDeleteImage = 298;
constexpr int kDeleteOverImage = 299;

// Draws one line, left-aligned and vertically centred. Text wider than the box loses its middle to
// an ellipsis, so both the start and the end of a long file name stay visible.
void DrawText(QPainter& painter, const QRect& box, const QString& text, int pixels, const QColor& colour)
{
    painter.setFont(FontPx(pixels));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(text, Qt::ElideMiddle, box.width()));
}

// Centres the image on the cell, shifted one pixel right and down; a missing resource draws
// nothing.
void DrawCentred(QPainter& painter, const QRect& cell, int image)
{
    const QPixmap picture = ResourceImage(image);
    if (!picture.isNull())
        painter.drawPixmap(cell.center().x() - picture.width() / 2 + 1,
            cell.center().y() - picture.height() / 2 + 1, picture);
}

} // namespace

CYPTransferListDlg::CYPTransferListDlg(QWidget* parent, int listId, const clouddisk::TransferClock& clock)
    : CDialogBase(parent, Kind::CHILD)
    , m_builder(clock)
    , m_list(new CListCtrlCl(this, listId))
    , m_emptyText(new CMyStatic(this, ID_EMPTY_TEXT, ToQt(kEmptyText)))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    resize(kWidth, kHeight);
    // Four columns and no header; the parent draws every cell through WM_LIST_DRAW_CELL below.
    for (int width : kColumnWidths)
        m_list->InsertColumn({}, width);
    m_list->SetHeaderVisible(false);
    m_list->SetRowHeight(kRowHeight);
    m_list->SetParentDrawn(true);
    m_list->setGeometry(0, 0, kWidth, kHeight);
    // Filtered so that mouse moves over the list repaint it and the hover images follow the
    // pointer.
    m_list->installEventFilter(this);
    m_emptyText->SetAlignment(Qt::AlignCenter);
    m_emptyText->SetFont(14);
    m_emptyText->SetTextColour(0xA7A7A7);
    m_emptyText->setGeometry(0, 120, kWidth, 30);

    OnMessage(WM_LIST_DRAW_CELL, [this](WParam, LParam cell) {
        DrawCell(*reinterpret_cast<const ListDrawCell*>(cell));
        return LResult { 1 };
    });
    OnMessage(WM_LIST_CELL_CLICK, [this](WParam column, LParam row) {
        OnCellClick(static_cast<int>(column), static_cast<int>(row));
        return LResult { 0 };
    });
    // Every 1000 ms the rows are rebuilt with tick set, which is when speeds and time left are
    // measured.
    SetTimer(kRedrawTimer, kRedrawMs);
}

CYPTransferListDlg::~CYPTransferListDlg() = default;

std::function<void()> CYPTransferListDlg::RebuildRequest()
{
    // The shared flag decides whether a rebuild is already posted. exchange(true) returns true for
    // every change after the first until the posted closure runs, so ten changes before it still
    // produce a single rebuild.
    return [handle = Handle(), pending = m_rebuildPending, this] {
        if (pending->exchange(true))
            return;
        // Runs only while the dialog exists.
        handle.PostClosure([this, pending] {
            // Cleared before rebuilding, so a change that arrives during Rebuild posts another
            // rebuild instead of being lost.
            pending->store(false);
            Rebuild();
        });
    };
}

void CYPTransferListDlg::Update(bool tick, bool notifyEmptied)
{
    const bool hadRows = !m_rows.empty();
    m_rows = ReadRows(tick);
    // List items are recreated only when the count changes; otherwise the existing items are
    // reused. The item data below is rewritten every time, so each position carries the id of its
    // current row.
    if (m_list->GetItemCount() != static_cast<int>(m_rows.size())) {
        m_list->DeleteAllItems();
        for (std::size_t index = 0; index < m_rows.size(); ++index) {
            const int row = m_list->InsertItem(-1, {});
            m_list->SetCellLink(row, COLUMN_PAUSE, true);
            m_list->SetCellLink(row, COLUMN_DELETE, true);
        }
    }
    for (std::size_t index = 0; index < m_rows.size(); ++index)
        m_list->SetItemData(static_cast<int>(index), static_cast<std::intptr_t>(m_rows[index].rowId));
    // With no rows the list is hidden and the empty text is shown in its place.
    m_list->setVisible(!m_rows.empty());
    m_emptyText->setVisible(m_rows.empty());
    m_list->update();
    // Fires only on the change from some rows to none, and never from Refresh, so showing a view
    // that was already empty does not trigger it.
    if (notifyEmptied && hadRows && m_rows.empty() && m_onEmptied)
        m_onEmptied();
}

void CYPTransferListDlg::OnTimer(int id)
{
    if (id == kRedrawTimer)
        Rebuild(true);
}

bool CYPTransferListDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The buttons of a row change their picture under the pointer.
    if (watched == m_list && event->type() == QEvent::MouseMove)
        m_list->update();
    return CDialogBase::eventFilter(watched, event);
}

bool CYPTransferListDlg::IsPointerIn(const QRect& cell) const
{
    // The cell rectangle is in list coordinates, hence the mapping. underMouse makes this false
    // when the cursor's position falls inside the rectangle while the pointer is over another
    // widget.
    return m_list->underMouse() && cell.contains(m_list->mapFromGlobal(QCursor::pos()));
}

void CYPTransferListDlg::DrawCell(const ListDrawCell& cell)
{
    // Draw requests for rows beyond m_rows are ignored.
    if (cell.row < 0 || cell.row >= static_cast<int>(m_rows.size()))
        return;
    const clouddisk::TransferRow& row = m_rows[static_cast<std::size_t>(cell.row)];
    QPainter& painter = *cell.painter;
    const QRect& box = cell.rect;
    painter.fillRect(box, kRowBackground);
    painter.setPen(kSeparator);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    const int x = box.x();
    const int y = box.y();
    switch (cell.column) {
    case COLUMN_NAME:
        clouddisk::ui::DrawFileTypeIcon(painter, QRect(x + 22, y + 15, 18, 18), row.name);
        DrawText(painter, QRect(x + 45, y + 6, box.width() - 55, 18), ToQt(row.name), 13, kInk);
        DrawText(painter, QRect(x + 45, y + 25, box.width() - 55, 16), ToQt(row.sizes), 12, kGrey);
        break;
    case COLUMN_STATUS: {
        // Any status text other than the transferring one is drawn in the warning colour, not only
        // a failure.
        const bool failed = row.status != clouddisk::TransferRows::kTransferring;
        DrawText(painter, QRect(x, y + 3, kBarWidth, 16), ToQt(row.status), 12, failed ? kFailed : kInk);
        DrawText(painter, QRect(x, y + 18, 90, 15), ToQt(row.speed), 11, kGrey);
        DrawText(painter, QRect(x + 90, y + 18, kBarWidth - 90, 15), ToQt(row.timeLeft), 11, kGrey);
        painter.fillRect(QRect(x, y + 35, kBarWidth, kBarHeight), kBarRest);
        painter.fillRect(QRect(x, y + 35, row.progress, kBarHeight), kBarFilled);
        break;
    }
    case COLUMN_PAUSE: {
        const bool over = IsPointerIn(box);
        DrawCentred(painter, box,
            row.active ? (over ? kPauseOverImage : kPauseImage) : (over ? kResumeOverImage : kResumeImage));
        break;
    }
    case COLUMN_DELETE:
        DrawCentred(painter, box, IsPointerIn(box) ? kDeleteOverImage : kDeleteImage);
        break;
    }
}

void CYPTransferListDlg::OnCellClick(int column, int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // A copy, because m_rows is replaced on every rebuild and the redraw timer may rebuild while
    // the delete question is open.
    const clouddisk::TransferRow clicked = m_rows[static_cast<std::size_t>(row)];
    if (column == COLUMN_PAUSE) {
        TogglePause(clicked.rowId);
        // Rebuilt at once, so the button picture changes without waiting for the next timer tick.
        Rebuild();
    } else if (column == COLUMN_DELETE) {
        const TipContent question { "删除文件", "确定要删除\"" + clicked.name + "\"吗？",
            CTipDlg::BUTTON_BOTH, "确认删除", "取消" };
        // Any answer but OK leaves the task in place.
        if (CTipDlg::Ask(this, question) != IDOK)
            return;
        Delete(clicked.rowId);
        Rebuild();
    }
}
