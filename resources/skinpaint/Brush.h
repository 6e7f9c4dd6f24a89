// Drawing steps the skin's pictures share: canvases, rounded buttons, texts and bands.
#pragma once

#include "Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QString>

namespace skin {

QImage Canvas(int width, int height, const QColor& fill = Qt::transparent);
QFont SkinFont(double pixels, int weight = 400);
// A rounded button face: vertical gradient from `top` to `bottom`, optional border.
void ButtonFace(QPainter& painter, const QRectF& box, const QColor& top, const QColor& bottom,
    const QColor& border = Qt::transparent, double radius = 4);
void Text(QPainter& painter, const QRectF& box, const QString& text, double pixels, int weight,
    const QColor& colour, int align = Qt::AlignCenter);
// A button face with a pictogram and a caption side by side, centred.
void GlyphCaption(QPainter& painter, const QRectF& box, Glyph glyph, double glyphSize, const QString& caption,
    double pixels, const QColor& colour);
// The teal band of title bars and the main window's head.
void TealBand(QPainter& painter, const QRectF& box, double topRadius = 0);

} // namespace skin
