// Shared drawing steps of the skin.
#include "Brush.h"

#include "Palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

namespace skin {

QImage Canvas(int width, int height, const QColor& fill)
{
    // Each canvas is premultiplied ARGB and fully filled, transparent unless a colour is given.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QFont SkinFont(double pixels, int weight)
{
    QFont font;
    // The second family is the fallback when the first is missing. The size is rounded to whole
    // pixels, so 12.6 becomes 13.
    font.setFamilies({ QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei") });
    font.setPixelSize(qRound(pixels));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void ButtonFace(QPainter& painter, const QRectF& box, const QColor& top, const QColor& bottom,
    const QColor& border, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setBrush(gradient);
    painter.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    // A 1-pixel pen is centred on the outline, so the face is inset by half a pixel to keep the
    // stroke inside box: a box from 0 to 20 gives a face from 0.5 to 19.5 and a border covering 0
    // to 1 and 19 to 20.
    const QRectF face = border.alpha() ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box;
    painter.drawRoundedRect(face, radius, radius);
    painter.restore();
}

void Text(QPainter& painter, const QRectF& box, const QString& text, double pixels, int weight,
    const QColor& colour, int align)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(SkinFont(pixels, weight));
    painter.setPen(colour);
    painter.drawText(box, align, text);
    painter.restore();
}

void GlyphCaption(QPainter& painter, const QRectF& box, Glyph glyph, double glyphSize, const QString& caption,
    double pixels, const QColor& colour)
{
    // Measuring with the same weight-600 font that Text draws with keeps the centring exact.
    // Example: box width 100, glyph 16 and caption 40 give a total of 60, so the glyph starts 20
    // from the left.
    const QFontMetricsF metrics(SkinFont(pixels, 600));
    const double gap = 4;
    const double total = glyphSize + gap + metrics.horizontalAdvance(caption);
    const double left = box.left() + (box.width() - total) / 2;
    DrawGlyph(painter, glyph, QRectF(left, box.center().y() - glyphSize / 2, glyphSize, glyphSize), colour);
    Text(painter, QRectF(left + glyphSize + gap, box.top(), box.width(), box.height()), caption, pixels, 600,
        colour, Qt::AlignLeft | Qt::AlignVCenter);
}

void TealBand(QPainter& painter, const QRectF& box, double topRadius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, kTealLight);
    gradient.setColorAt(1, kTeal);
    QPainterPath band;
    // Uniting a rounded rectangle with a plain one that starts topRadius lower squares off the
    // bottom corners, so only the top two stay round.
    if (topRadius > 0) {
        band.addRoundedRect(box, topRadius, topRadius);
        QPainterPath square;
        square.addRect(box.adjusted(0, topRadius, 0, 0));
        band = band.united(square);
    } else {
        band.addRect(box);
    }
    painter.fillPath(band, gradient);
    // a few faint rings give the band depth without noise
    painter.setClipPath(band);
    painter.setPen(QPen(QColor(255, 255, 255, 22), 1.2));
    for (int i = 0; i < 4; ++i) {
        // The radii grow from 1.2 to 2.85 band heights around a point near the bottom right,
        // clipped to the band; a 40-pixel band gives 48, 70, 92 and 114.
        const double r = box.height() * (1.2 + i * 0.55);
        painter.drawEllipse(QPointF(box.right() - box.height() * 0.8, box.bottom()), r, r);
    }
    painter.restore();
}

} // namespace skin
