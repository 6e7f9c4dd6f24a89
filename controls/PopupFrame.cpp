// Painting the popups' frame.
#include "controls/PopupFrame.h"

#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/Resources.h"

#include <QPainter>

using namespace framework;

namespace controls {
namespace {

constexpr int kTitleBand = 196;
constexpr int kEmblem = 195;
constexpr ColorRef kBorder = 0xB5B887;
constexpr ColorRef kTitleColour = 0xF5F5F5;

} // namespace

void PaintPopupFrame(QPainter& painter, const QRect& area, const QString& title)
{
    // save and restore leave the caller's painter settings as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    const QPixmap band = ResourceImage(kTitleBand);
    if (!band.isNull())
        painter.drawPixmap(QRect(area.left(), area.top(), area.width(), band.height()), band);
    DrawResource(painter, kEmblem, area.left(), area.top() + 8);

    painter.setPen(QPen(ToQColor(kBorder), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel antialiased line on pixel centres inside area, so the
    // border is not half clipped.
    painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    painter.setFont(FontPt(9, 400));
    painter.setPen(ToQColor(kTitleColour));
    // With inclusive corners this rectangle is 80 by 24 pixels, offset from area; TextSingleLine
    // keeps a long title on one line.
    painter.drawText(
        QRect(QPoint(area.left() + 40, area.top() + 7), QPoint(area.left() + 119, area.top() + 30)),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter.restore();
}

} // namespace controls
