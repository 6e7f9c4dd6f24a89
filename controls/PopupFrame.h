// The frame of the skinned popups: the title band with its emblem and title, on white, with a rounded border.
#pragma once

#include <QString>

class QPainter;
class QRect;

namespace controls {

// Picture 196 across the top, picture 195 at (0, 8), the title in the band's rectangle (40, 7)-(120, 31),
// the border in 0xB5B887.
void PaintPopupFrame(QPainter& painter, const QRect& area, const QString& title);

} // namespace controls
