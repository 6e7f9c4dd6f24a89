// The list's header band.
#include "controls/HeaderCtrlCl.h"

#include "framework/Fonts.h"

#include <QPainter>

using namespace framework;

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent)
    : QWidget(parent)
{
}

void CHeaderCtrlCl::SetColumns(const std::vector<Column>& columns)
{
    m_columns = columns;
    update();
}

void CHeaderCtrlCl::SetColours(ColorRef background, ColorRef text)
{
    m_background = background;
    m_text = text;
    update();
}

// Columns run left to right from x = 0. Each caption is inset 8 pixels and is 12 pixels narrower
// than its column. A divider sits on each column's last pixel, 6 pixels short of the top. For
// widths 100 and 80, the captions span x 8 to 95 and 108 to 175, and the dividers fall at x 99 and
// 179.
void CHeaderCtrlCl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_background));
    painter.setPen(ToQColor(Rgb(0xE1, 0xE4, 0xE6)));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    painter.setFont(FontPx(13, 600));
    int x = 0;
    for (const Column& column : m_columns) {
        painter.setPen(ToQColor(m_text));
        painter.drawText(QRect(x + 8, 0, column.width - 12, height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, column.text);
        x += column.width;
        painter.setPen(ToQColor(Rgb(0xE1, 0xE4, 0xE6)));
        painter.drawLine(x - 1, 6, x - 1, height() - 7);
    }
}
