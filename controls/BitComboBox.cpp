// The skinned drop-down list.
#include "controls/BitComboBox.h"

#include "framework/ControlId.h"
#include "framework/Fonts.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

CBitComboBox::CBitComboBox(QWidget* parent, int id)
    : QComboBox(parent)
{
    framework::SetControlId(this, id);
    setFont(framework::FontPx(13));
    // SetItemHeight appends its rule to this sheet, so this base sheet must be set before it.
    view()->setStyleSheet(QStringLiteral("QAbstractItemView { border: 1px solid #d7d7d7; background: white;"
                                         " selection-background-color: #e1f5f8; selection-color: #434343;"
                                         " outline: 0; }"));
    SetItemHeight(26);
}

// Each call appends one more item rule instead of replacing the last one. The rule appended last
// takes effect over the earlier ones.
void CBitComboBox::SetItemHeight(int pixels)
{
    view()->setStyleSheet(view()->styleSheet()
        + QStringLiteral("QAbstractItemView::item { min-height: %1px; padding-left: 6px; }").arg(pixels));
}

// The base handler still runs, so QComboBox keeps its own hover handling.
void CBitComboBox::enterEvent(QEnterEvent* event)
{
    m_over = true;
    update();
    QComboBox::enterEvent(event);
}

void CBitComboBox::leaveEvent(QEvent* event)
{
    m_over = false;
    update();
    QComboBox::leaveEvent(event);
}

// The whole face is drawn here and the base paintEvent is not called, so the native frame and
// arrow never show. The frame turns teal only while the pointer is over the box and the box is
// enabled.
void CBitComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(m_over && isEnabled() ? QColor(0x0C, 0xAB, 0xC0) : QColor(0xD7, 0xD7, 0xD7));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(0xF2, 0xF2, 0xF2));
    painter.drawRoundedRect(frame, 2, 2);

    const int arrowWidth = 24;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? QColor(0x0C, 0xAB, 0xC0) : QColor(0xBB, 0xBB, 0xBB));
    // The arrow is centred in the 24-pixel strip at the right, one pixel below the middle. For a
    // 120 by 30 box the centre is (108, 16), and the triangle runs from (103, 13) and (113, 13)
    // down to (108, 19).
    const QPointF centre(width() - arrowWidth / 2.0, height() / 2.0 + 1);
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-5, -3));
    arrow.lineTo(centre + QPointF(5, -3));
    arrow.lineTo(centre + QPointF(0, 3));
    arrow.closeSubpath();
    painter.drawPath(arrow);

    // The text is grey while the placeholder entry is current or the box is disabled. It starts 8
    // pixels in and stops where the arrow strip begins.
    painter.setPen(ShowsPlaceholder() || !isEnabled() ? QColor(0xA6, 0xA6, 0xA6) : QColor(0x43, 0x43, 0x43));
    painter.setFont(font());
    painter.drawText(rect().adjusted(8, 0, -arrowWidth, 0),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}
