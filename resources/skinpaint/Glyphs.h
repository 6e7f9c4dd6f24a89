// Line-art pictograms of the skin, drawn into a square box in one colour.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace skin {

enum class Glyph {
    SHIELD,
    MONITOR_CHECK,
    CERTIFICATE,
    HEADSET,
    PRINTER,
    CLOUD,
    CLOUD_LOCK,
    UPLOAD,
    DOWNLOAD,
    TRASH,
    PAUSE,
    PLAY,
    CROSS,
    MINUS,
    BACK,
    LOGOUT,
    CART,
    CHECK,
    ARROW_RIGHT,
    KEY,
    WARNING,
    ARCHIVE,
    GLOBE
};

void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour);

} // namespace skin
