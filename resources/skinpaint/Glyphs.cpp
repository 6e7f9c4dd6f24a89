// The pictograms, in a 24-unit design grid scaled into the box.
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace skin {
namespace {

// Draws each pictogram in a 24-unit design grid mapped onto the caller's box, which stretches it
// unevenly if the box is not square. Most signs are 1.8-unit round-capped outlines in the given
// colour. The shield, warning and arrow signs are filled, and some cases change the pen or brush.
// ShieldPath and CloudPath supply the two curved outlines shared by several cases. save and
// restore leave the caller's painter as it was.
QPainterPath ShieldPath()
{
    QPainterPath path;
    path.moveTo(12, 2);
    path.cubicTo(15, 4, 18, 4.5, 21, 4.5);
    path.lineTo(21, 11);
    // The outline is symmetric about x 12, running from the top notch at y 2 down to the point at
    // y 22.5.
    path.cubicTo(21, 16.5, 17, 20, 12, 22.5);
    path.cubicTo(7, 20, 3, 16.5, 3, 11);
    path.lineTo(3, 4.5);
    path.cubicTo(6, 4.5, 9, 4, 12, 2);
    path.closeSubpath();
    return path;
}

// A flat base at y 19 from x 1.5 to 22.5, with a rounded top reaching y 4.5; CLOUD and CLOUD_LOCK
// share it.
QPainterPath CloudPath()
{
    QPainterPath path;
    path.moveTo(6.5, 19);
    path.cubicTo(3.5, 19, 1.5, 17, 1.5, 14.5);
    path.cubicTo(1.5, 12, 3.5, 10, 6, 10);
    path.cubicTo(6.5, 6.5, 9, 4.5, 12.5, 4.5);
    path.cubicTo(16, 4.5, 18.5, 7, 19, 10);
    path.cubicTo(21.2, 10.2, 22.5, 12.2, 22.5, 14.5);
    path.cubicTo(22.5, 17, 20.5, 19, 18, 19);
    path.closeSubpath();
    return path;
}

} // namespace

void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // The pen width scales with the box too: a 20-pixel box makes the 1.8-unit stroke about 1.5
    // pixels.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::SHIELD:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(ShieldPath());
        // A light shield (lightness above 128, such as white) gets a teal tick, and a dark one
        // gets a white tick, so the tick always contrasts.
        painter.setPen(QPen(colour.lightness() > 128 ? QColor(0x0C, 0xAB, 0xC0) : QColor(Qt::white), 2.2,
            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({ QPointF(8, 12), QPointF(11, 15), QPointF(16.5, 9) }));
        break;
    case Glyph::MONITOR_CHECK:
        painter.drawRoundedRect(QRectF(2, 3, 20, 14), 1.5, 1.5);
        painter.drawLine(QPointF(9, 21), QPointF(15, 21));
        painter.drawLine(QPointF(12, 17), QPointF(12, 21));
        painter.drawPolyline(QPolygonF({ QPointF(8, 10), QPointF(11, 13), QPointF(16, 7.5) }));
        break;
    case Glyph::CERTIFICATE:
        painter.drawRoundedRect(QRectF(3, 3, 18, 13), 1.5, 1.5);
        painter.drawLine(QPointF(6.5, 7), QPointF(17.5, 7));
        painter.drawLine(QPointF(6.5, 10.5), QPointF(12, 10.5));
        painter.drawEllipse(QPointF(16, 14), 3, 3);
        painter.drawPolyline(QPolygonF(
            { QPointF(14, 16.5), QPointF(14, 22), QPointF(16, 20.5), QPointF(18, 22), QPointF(18, 16.5) }));
        break;
    case Glyph::HEADSET:
        // Arc angles are in sixteenths of a degree, so 0 to 180 × 16 draws the upper half as the
        // headband.
        painter.drawArc(QRectF(4, 3, 16, 16), 0, 180 * 16);
        painter.drawRoundedRect(QRectF(3, 11, 4, 7), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(17, 11, 4, 7), 1.5, 1.5);
        painter.drawPolyline(QPolygonF({ QPointF(19, 18), QPointF(19, 20), QPointF(14, 21.5) }));
        break;
    case Glyph::PRINTER:
        painter.drawRect(QRectF(6.5, 2.5, 11, 6));
        painter.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 1.5, 1.5);
        // The colour must equal white exactly to match. A white printer gets a transparent sheet
        // so the background shows through; any other colour gets a white sheet that hides the body
        // lines behind it.
        painter.setBrush(colour == Qt::white ? QColor(0, 0, 0, 0) : QColor(Qt::white));
        painter.drawRect(QRectF(6.5, 13.5, 11, 8));
        painter.drawLine(QPointF(9, 16.5), QPointF(15, 16.5));
        painter.drawLine(QPointF(9, 19), QPointF(13, 19));
        break;
    case Glyph::CLOUD:
        painter.drawPath(CloudPath());
        break;
    case Glyph::CLOUD_LOCK:
        painter.drawPath(CloudPath());
        painter.drawRoundedRect(QRectF(9, 12, 6, 5), 1, 1);
        // The upper half of the arc forms the shackle over the lock body.
        painter.drawArc(QRectF(10, 9, 4, 6), 0, 180 * 16);
        break;
    case Glyph::UPLOAD:
        painter.drawPolyline(QPolygonF({ QPointF(4, 16), QPointF(4, 20), QPointF(20, 20), QPointF(20, 16) }));
        painter.drawLine(QPointF(12, 4), QPointF(12, 15));
        painter.drawPolyline(QPolygonF({ QPointF(7.5, 8.5), QPointF(12, 4), QPointF(16.5, 8.5) }));
        break;
    case Glyph::DOWNLOAD:
        painter.drawPolyline(QPolygonF({ QPointF(4, 16), QPointF(4, 20), QPointF(20, 20), QPointF(20, 16) }));
        painter.drawLine(QPointF(12, 4), QPointF(12, 15));
        painter.drawPolyline(QPolygonF({ QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5) }));
        break;
    case Glyph::TRASH:
        painter.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        painter.drawPolyline(
            QPolygonF({ QPointF(9.5, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(14.5, 6.5) }));
        painter.drawPolyline(
            QPolygonF({ QPointF(6, 6.5), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6.5) }));
        painter.drawLine(QPointF(10, 10.5), QPointF(10, 17));
        painter.drawLine(QPointF(14, 10.5), QPointF(14, 17));
        break;
    case Glyph::PAUSE:
        painter.drawEllipse(QRectF(2, 2, 20, 20));
        painter.drawLine(QPointF(10, 8), QPointF(10, 16));
        painter.drawLine(QPointF(14, 8), QPointF(14, 16));
        break;
    case Glyph::PLAY:
        painter.drawEllipse(QRectF(2, 2, 20, 20));
        // The circle was stroked without fill, so only the triangle takes the brush.
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF({ QPointF(10, 7.5), QPointF(16.5, 12), QPointF(10, 16.5) }));
        break;
    case Glyph::CROSS:
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::MINUS:
        painter.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case Glyph::BACK:
        painter.drawLine(QPointF(5, 12), QPointF(19, 12));
        painter.drawPolyline(QPolygonF({ QPointF(10.5, 6.5), QPointF(5, 12), QPointF(10.5, 17.5) }));
        break;
    case Glyph::LOGOUT:
        painter.drawPolyline(QPolygonF({ QPointF(13, 4), QPointF(4, 4), QPointF(4, 20), QPointF(13, 20) }));
        painter.drawLine(QPointF(9, 12), QPointF(20.5, 12));
        painter.drawPolyline(QPolygonF({ QPointF(16.5, 8), QPointF(20.5, 12), QPointF(16.5, 16) }));
        break;
    case Glyph::CART:
        painter.drawPolyline(QPolygonF({ QPointF(2, 4), QPointF(5, 4), QPointF(7.5, 15.5), QPointF(19, 15.5),
            QPointF(21.5, 7.5), QPointF(6, 7.5) }));
        painter.drawEllipse(QPointF(9, 19.5), 1.6, 1.6);
        painter.drawEllipse(QPointF(17.5, 19.5), 1.6, 1.6);
        break;
    case Glyph::CHECK:
        // `pen` is a copy, so the thicker width takes effect only after it is set again.
        pen.setWidthF(2.6);
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF({ QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7) }));
        break;
    case Glyph::ARROW_RIGHT:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(4, 4, 16, 16));
        // The chevron is white whatever `colour` is, cut out of the filled disc.
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({ QPointF(10.5, 8), QPointF(14.5, 12), QPointF(10.5, 16) }));
        break;
    case Glyph::KEY:
        painter.drawEllipse(QPointF(8, 15.5), 4.5, 4.5);
        painter.drawLine(QPointF(11.3, 12.2), QPointF(20.5, 3));
        painter.drawLine(QPointF(17, 6.5), QPointF(19.5, 9));
        painter.drawLine(QPointF(14.5, 9), QPointF(16.5, 11));
        break;
    case Glyph::WARNING: {
        QPainterPath triangle;
        triangle.moveTo(12, 2.5);
        triangle.lineTo(22.5, 21);
        triangle.lineTo(1.5, 21);
        triangle.closeSubpath();
        // Filling and stroking with the same colour lets the round joins soften the triangle's
        // corners.
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(colour);
        painter.drawPath(triangle);
        painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 9), QPointF(12, 14.5));
        // With the round-capped 2.4-unit pen, this point draws as a round dot under the bar.
        painter.drawPoint(QPointF(12, 18));
        break;
    }
    case Glyph::ARCHIVE:
        painter.drawRoundedRect(QRectF(2.5, 4, 19, 5), 1, 1);
        painter.drawPolyline(
            QPolygonF({ QPointF(4.5, 9), QPointF(4.5, 20.5), QPointF(19.5, 20.5), QPointF(19.5, 9) }));
        painter.drawLine(QPointF(9.5, 13), QPointF(14.5, 13));
        break;
    case Glyph::GLOBE:
        painter.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        // A narrow ellipse across the full height forms the meridian; the two horizontal lines
        // form the latitude bands.
        painter.drawEllipse(QRectF(8, 2.5, 8, 19));
        painter.drawLine(QPointF(3, 9.5), QPointF(21, 9.5));
        painter.drawLine(QPointF(3, 14.5), QPointF(21, 14.5));
        break;
    }
    painter.restore();
}

} // namespace skin
