// Fonts by face and size: pixels at 96 dpi or points, with Windows weights (100..900).
#pragma once

#include <QFont>
#include <QString>

namespace framework {

// The face every skinned text asks for; fontconfig picks the installed CJK face.
QString DefaultFace();

// size in pixels at 96 dpi, drawn as size x 0.75 points.
QFont FontPx(int pixels, int weight = 400, bool underline = false, const QString& face = DefaultFace());
QFont FontPt(double points, int weight = 400, bool underline = false, const QString& face = DefaultFace());

// Reads the font configuration and resolves the skin's face, so that the first text drawn finds both ready.
// Any thread may call it (a program's start does it beside its other work); needs the application object.
void ReadFontConfiguration();

} // namespace framework
