// The list's scroll bar.
#include "controls/SkinVerticleScrollbar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CSkinVerticleScrollbar::CSkinVerticleScrollbar(QWidget* parent)
    : QWidget(parent)
{
}

void CSkinVerticleScrollbar::SetRange(int contentHeight, int viewHeight)
{
    // Negative heights count as 0. Passing the old value through SetValue clamps it to the new
    // Maximum and notifies the listener if that moves it.
    m_content = std::max(0, contentHeight);
    m_view = std::max(0, viewHeight);
    SetValue(m_value);
    update();
}

int CSkinVerticleScrollbar::Maximum() const
{
    // Content 500 and view 200 give 300; content that fits in the view gives 0.
    return std::max(0, m_content - m_view);
}

void CSkinVerticleScrollbar::SetValue(int value)
{
    value = std::clamp(value, 0, Maximum());
    // An unchanged value neither repaints nor calls m_onScroll.
    if (value == m_value)
        return;
    m_value = value;
    update();
    if (m_onScroll)
        m_onScroll(m_value);
}

QRect CSkinVerticleScrollbar::ThumbRect() const
{
    // When all content fits, the thumb fills the whole track.
    if (m_content <= m_view || m_content == 0)
        return rect();
    // The thumb is proportional with a 20-pixel minimum. Track 100, view 200 and content 500 give
    // a 40-pixel thumb; its top is travel * value / Maximum, e.g. 60 * 150 / 300 = 30.
    const int thumb = std::max(20, height() * m_view / m_content);
    const int travel = height() - thumb;
    const int top = Maximum() ? travel * m_value / Maximum() : 0;
    return QRect(0, top, width(), thumb);
}

void CSkinVerticleScrollbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xF2, 0xF4, 0xF5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dragging ? QColor(0x0C, 0xAB, 0xC0) : QColor(0xC4, 0xCC, 0xD1));
    painter.drawRoundedRect(QRectF(ThumbRect()).adjusted(2, 1, -2, -1), 3, 3);
}

void CSkinVerticleScrollbar::mousePressEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    const QRect thumb = ThumbRect();
    // A click above or below the thumb pages by one view height; SetValue clamps the result.
    if (y < thumb.top()) {
        SetValue(m_value - m_view);
    } else if (y > thumb.bottom()) {
        SetValue(m_value + m_view);
    } else {
        m_dragging = true;
        m_dragStartY = y;
        m_dragStartValue = m_value;
        update();
    }
}

void CSkinVerticleScrollbar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int travel = height() - ThumbRect().height();
    if (travel <= 0)
        return;
    const int moved = event->position().toPoint().y() - m_dragStartY;
    // Pixels dragged scale by Maximum / travel from the press position, so rounding does not build
    // up. For example, 30 pixels with travel 60 and Maximum 300 give +150.
    SetValue(m_dragStartValue + moved * Maximum() / travel);
}

void CSkinVerticleScrollbar::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    update();
}
