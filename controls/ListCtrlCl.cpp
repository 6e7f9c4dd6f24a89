// The report list: layout, drawing, check cells and the click and draw messages.
#include "controls/ListCtrlCl.h"

#include "controls/HeaderCtrlCl.h"
#include "controls/ListDrawCell.h"
#include "controls/SkinVerticleScrollbar.h"
#include "framework/ControlId.h"
#include "framework/DialogBase.h"
#include "framework/Fonts.h"
#include "framework/Resources.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace framework;

namespace {
// The hover fill is used only with track select in the program's own drawing. The separator goes
// under every such row.
const QColor kHover(0xF2, 0xFA, 0xFB);
const QColor kSeparator(0xEB, 0xEB, 0xEB);
} // namespace

// Mouse tracking makes mouseMoveEvent fire without a button held, which hover and the hand cursor
// need. The scroll bar stays hidden until UpdateScrollRange finds rows taller than the view. Each
// scroll repaints, because painting reads the bar's offset.
CListCtrlCl::CListCtrlCl(QWidget* parent, int id)
    : QWidget(parent)
    , m_id(id)
    , m_header(new CHeaderCtrlCl(this))
    , m_scrollBar(new CSkinVerticleScrollbar(this))
{
    SetControlId(this, id);
    setMouseTracking(true);
    m_scrollBar->SetOnScroll([this](int) { update(); });
    m_scrollBar->hide();
}

// Every existing row grows by one text, picture and link slot, so each row keeps one entry per
// column. The header captions are rebuilt from all columns, and the new column's index is
// returned.
int CListCtrlCl::InsertColumn(const QString& caption, int width)
{
    m_columns.push_back({ caption, width });
    for (Row& row : m_rows) {
        row.texts.resize(m_columns.size());
        row.pictures.resize(m_columns.size(), 0);
        row.links.resize(m_columns.size(), false);
    }
    std::vector<CHeaderCtrlCl::Column> captions;
    for (const Column& column : m_columns)
        captions.push_back({ column.caption, column.width });
    m_header->SetColumns(captions);
    update();
    return ColumnCount() - 1;
}

// A row index out of range, such as -1, appends the row. A row added before any column exists
// still gets one slot, so texts[0] is valid. A selection at or below the insert point moves down
// one row. A selection of -1 never moves, since row is at least 0 here.
int CListCtrlCl::InsertItem(int row, const QString& text)
{
    if (row < 0 || row > GetItemCount())
        row = GetItemCount();
    Row added;
    added.texts.resize(std::max<size_t>(1, m_columns.size()));
    added.pictures.resize(added.texts.size(), 0);
    added.links.resize(added.texts.size(), false);
    added.texts[0] = text;
    m_rows.insert(m_rows.begin() + row, std::move(added));
    if (m_selected >= row)
        ++m_selected;
    UpdateScrollRange();
    update();
    return row;
}

// Out-of-range cells are ignored silently. Only that row's strip is repainted.
void CListCtrlCl::SetItemText(int row, int column, const QString& text)
{
    if (!IsCell(row, column))
        return;
    m_rows[row].texts[column] = text;
    RedrawRow(row);
}

QString CListCtrlCl::GetItemText(int row, int column) const
{
    if (!IsCell(row, column))
        return {};
    return m_rows[row].texts[column];
}

void CListCtrlCl::SetItemData(int row, std::intptr_t data)
{
    if (row >= 0 && row < GetItemCount())
        m_rows[row].data = data;
}

std::intptr_t CListCtrlCl::GetItemData(int row) const
{
    return row >= 0 && row < GetItemCount() ? m_rows[row].data : 0;
}

// Deleting the selected row clears the selection, and a selection below it moves up one row. The
// hover row is cleared because row indices have shifted.
void CListCtrlCl::DeleteItem(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    m_rows.erase(m_rows.begin() + row);
    if (m_selected == row)
        m_selected = -1;
    else if (m_selected > row)
        --m_selected;
    m_hovered = -1;
    UpdateScrollRange();
    update();
}

void CListCtrlCl::DeleteAllItems()
{
    m_rows.clear();
    // Besides SetCellFlag, this is the only place cell flags are reset.
    m_flags = {};
    m_selected = -1;
    m_hovered = -1;
    UpdateScrollRange();
    update();
}

// The height is clamped to at least 1 because HitTest and paintEvent divide by it.
void CListCtrlCl::SetRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
    UpdateScrollRange();
    update();
}

void CListCtrlCl::SetHeaderVisible(bool visible)
{
    m_headerVisible = visible;
    m_header->setVisible(visible);
    UpdateScrollRange();
    update();
}

// Check state lives in m_flags, so only the first kFlagColumns columns can be check columns.
void CListCtrlCl::SetCheckColumn(int column, bool on, int uncheckedImage, int checkedImage)
{
    if (column < 0 || column >= ColumnCount() || column >= kFlagColumns)
        return;
    m_columns[column].check = on;
    m_columns[column].uncheckedImage = uncheckedImage;
    m_columns[column].checkedImage = checkedImage;
    update();
}

void CListCtrlCl::SetCellFlag(int row, int column, bool flag)
{
    // Flags do not depend on existing rows. A row that is not inserted yet, up to row 299, can
    // still get a flag.
    if (row < 0 || row >= kMaxFlagRows || column < 0 || column >= kFlagColumns)
        return;
    m_flags[row][column] = flag;
    RedrawRow(row);
}

bool CListCtrlCl::GetCellFlag(int row, int column) const
{
    if (row < 0 || row >= kMaxFlagRows || column < 0 || column >= kFlagColumns)
        return false;
    return m_flags[row][column];
}

void CListCtrlCl::SetCellPicture(int row, int column, int image)
{
    if (!IsCell(row, column))
        return;
    m_rows[row].pictures[column] = image;
    RedrawRow(row);
}

// There is no repaint, because link cells change only the cursor.
void CListCtrlCl::SetCellLink(int row, int column, bool on)
{
    if (!IsCell(row, column))
        return;
    m_rows[row].links[column] = on;
}

void CListCtrlCl::SetParentDrawn(bool on)
{
    m_parentDrawn = on;
    update();
}

void CListCtrlCl::SetColours(ColorRef background, ColorRef text, ColorRef selection)
{
    m_background = background;
    m_text = text;
    m_selection = selection;
    update();
}

void CListCtrlCl::SetTextStyle(int fontPixels, int leftMargin)
{
    m_fontPixels = fontPixels;
    m_leftMargin = leftMargin;
    update();
}

void CListCtrlCl::SetSelectedRow(int row)
{
    m_selected = row >= 0 && row < GetItemCount() ? row : -1;
    update();
}

// Scroll values are in pixels. With 24-pixel rows, a 100-pixel view and offset 0, row 5 has rowTop
// 120. Its bottom at 144 is past 100, so the value becomes 44, which puts the row's bottom at the
// bottom of the view.
void CListCtrlCl::EnsureVisible(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    const int viewHeight = height() - Top();
    const int offset = m_scrollBar->Value();
    const int rowTop = row * m_rowHeight;
    if (rowTop < offset)
        m_scrollBar->SetValue(rowTop);
    else if (rowTop + m_rowHeight > offset + viewHeight)
        m_scrollBar->SetValue(rowTop + m_rowHeight - viewHeight);
}

void CListCtrlCl::RedrawRow(int row)
{
    // Rows sit below Top() and move up by the scroll offset. This gives the row's strip in widget
    // coordinates.
    update(QRect(0, Top() + row * m_rowHeight - m_scrollBar->Value(), width(), m_rowHeight));
}

bool CListCtrlCl::IsCell(int row, int column) const
{
    return row >= 0 && row < GetItemCount() && column >= 0 && column < ColumnCount();
}

int CListCtrlCl::Top() const
{
    return m_headerVisible ? CHeaderCtrlCl::kDefaultHeight : 0;
}

// The column is found even when the point lies in the header. It is -1 past the last column. For
// example, with 24-pixel rows, the header shown (28) and scroll offset 30, y = 70 gives row
// (70-28+30)/24 = 3, or -1 if there are only three rows.
int CListCtrlCl::HitTest(const QPoint& point, int* column) const
{
    int hitColumn = -1;
    int x = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (point.x() >= x && point.x() < x + m_columns[i].width) {
            hitColumn = i;
            break;
        }
        x += m_columns[i].width;
    }
    if (column)
        *column = hitColumn;
    if (point.y() < Top())
        return -1;
    const int row = (point.y() - Top() + m_scrollBar->Value()) / m_rowHeight;
    return row < GetItemCount() ? row : -1;
}

QRect CListCtrlCl::CellRect(int row, int column) const
{
    int x = 0;
    for (int i = 0; i < column && i < ColumnCount(); ++i)
        x += m_columns[i].width;
    // An out-of-range column gets zero width, and its x is the sum of all column widths.
    const int width = column >= 0 && column < ColumnCount() ? m_columns[column].width : 0;
    return QRect(x, Top() + row * m_rowHeight - m_scrollBar->Value(), width, m_rowHeight);
}

// A check column shows the checked or unchecked image from the cell's flag. Rows from 300 on have
// no flag, so they always show the unchecked image. Other columns show the stored picture, and a
// non-cell gets 0.
int CListCtrlCl::PictureFor(int row, int column) const
{
    if (!IsCell(row, column))
        return 0;
    const Column& info = m_columns[column];
    if (info.check)
        return GetCellFlag(row, column) ? info.checkedImage : info.uncheckedImage;
    return m_rows[row].pictures[column];
}

QRect CListCtrlCl::PictureRect(int row, int column) const
{
    const QPixmap picture = ResourceImage(PictureFor(row, column));
    // An empty rectangle is returned when the image id gives a null pixmap, so nothing there
    // counts as a picture.
    if (picture.isNull())
        return {};
    const QRect cell = CellRect(row, column);
    return QRect(cell.center().x() - picture.width() / 2, cell.center().y() - picture.height() / 2,
        picture.width(), picture.height());
}

bool CListCtrlCl::IsOverPicture(const QPoint& point) const
{
    int column = -1;
    const int row = HitTest(point, &column);
    if (row < 0 || column < 0)
        return false;
    // A link cell reacts anywhere inside it. Other cells react only over their centred picture.
    return m_rows[row].links[column] || PictureRect(row, column).contains(point);
}

// The range compares content height with view height, in pixels. For example, 10 rows of 24 pixels
// (240) in a 200-pixel view with the header hidden shows the bar.
void CListCtrlCl::UpdateScrollRange()
{
    const int viewHeight = height() - Top();
    const int contentHeight = GetItemCount() * m_rowHeight;
    m_scrollBar->SetRange(contentHeight, viewHeight);
    m_scrollBar->setVisible(contentHeight > viewHeight);
}

void CListCtrlCl::resizeEvent(QResizeEvent*)
{
    // The header is always given its full height at the top, even while hidden. The scroll bar is
    // placed below Top().
    m_header->setGeometry(0, 0, width(), CHeaderCtrlCl::kDefaultHeight);
    m_scrollBar->setGeometry(
        width() - CSkinVerticleScrollbar::kWidth, Top(), CSkinVerticleScrollbar::kWidth, height() - Top());
    UpdateScrollRange();
}

// Selecting a row and inverting a check cell happen only when a row is hit. The message is sent
// even on a miss, with the column (possibly -1) in wParam and the row (possibly -1) in lParam. The
// flag is inverted before sending, so the owner sees the new value.
void CListCtrlCl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int column = -1;
    const int row = HitTest(event->position().toPoint(), &column);
    if (row >= 0) {
        m_selected = row;
        if (column >= 0 && m_columns[column].check && row < kMaxFlagRows)
            m_flags[row][column] = !m_flags[row][column];
        RedrawRow(row);
    }
    CDialogBase::SendToOwner(this, WM_LIST_CELL_CLICK, static_cast<WParam>(column), row);
}

void CListCtrlCl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = HitTest(point, nullptr);
    if (row != m_hovered) {
        m_hovered = row;
        // A change of hover row repaints only when something uses it: the track-select fill, or
        // the owner's drawing, which receives the hover state.
        if (m_trackSelect || m_parentDrawn)
            update();
    }
    if (IsOverPicture(point))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CListCtrlCl::leaveEvent(QEvent*)
{
    m_hovered = -1;
    unsetCursor();
    update();
}

void CListCtrlCl::wheelEvent(QWheelEvent* event)
{
    // One notch of 120 scrolls three rows, so 120 with 24-pixel rows moves the view up 72 pixels.
    // The integer division turns deltas below 120 into no scroll.
    m_scrollBar->SetValue(m_scrollBar->Value() - event->angleDelta().y() / 120 * 3 * m_rowHeight);
}

void CListCtrlCl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_background));
    const int viewRight = m_scrollBar->isVisible() ? width() - CSkinVerticleScrollbar::kWidth : width();
    // The clip leaves out the header and the scroll bar strip. It is also intersected with the
    // dirty rectangle, so RedrawRow repaints just one strip.
    painter.setClipRect(QRect(0, Top(), viewRight, height() - Top()).intersected(event->rect()));
    // Drawing starts at the first row the offset reaches and stops once a row's top is below the
    // widget.
    const int first = m_scrollBar->Value() / m_rowHeight;
    for (int row = first; row < GetItemCount(); ++row) {
        const QRect line(0, Top() + row * m_rowHeight - m_scrollBar->Value(), viewRight, m_rowHeight);
        if (line.top() > height())
            break;
        // With parent drawing on, no selection fill or separator is drawn here; only the owner
        // draws.
        if (!m_parentDrawn) {
            if (row == m_selected)
                painter.fillRect(line, ToQColor(m_selection));
            else if (m_trackSelect && row == m_hovered)
                painter.fillRect(line, kHover);
            painter.setPen(kSeparator);
            painter.drawLine(line.bottomLeft(), line.bottomRight());
        }
        for (int column = 0; column < ColumnCount(); ++column)
            DrawCell(painter, row, column, CellRect(row, column));
    }
}

void CListCtrlCl::DrawCell(QPainter& painter, int row, int column, const QRect& cell)
{
    if (m_parentDrawn) {
        // The request is a local variable, so its address is valid only while SendToOwner runs.
        // Saving and restoring the painter keeps any state the owner changes from carrying over to
        // the next cell.
        ListDrawCell request { row, column, cell, &painter, row == m_selected, row == m_hovered };
        painter.save();
        CDialogBase::SendToOwner(this, WM_LIST_DRAW_CELL, 0, reinterpret_cast<LParam>(&request));
        painter.restore();
        return;
    }
    const QPixmap picture = ResourceImage(PictureFor(row, column));
    // A picture replaces the cell's text entirely.
    if (!picture.isNull()) {
        painter.drawPixmap(PictureRect(row, column), picture);
        return;
    }
    const QString& text = m_rows[row].texts[column];
    if (text.isEmpty())
        return;
    painter.setFont(FontPx(m_fontPixels));
    painter.setPen(ToQColor(m_text));
    // The text box is inset by the left margin and by 4 pixels at the right. Text that is too long
    // ends in an ellipsis.
    const QRect box = cell.adjusted(m_leftMargin, 0, -4, 0);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}
