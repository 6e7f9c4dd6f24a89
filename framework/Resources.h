// Images addressed by resource number: <program folder>/resources/<number>.png, .svg or .gif.
#pragma once

#include <QPixmap>
#include <QString>

#include <string>

class QPainter;
class QRect;

namespace framework {

// The file that holds image `number`, or an empty text when there is none.
QString ResourceFile(int number);
// The image, or a null pixmap when it is missing (a missing image is not drawn).
QPixmap ResourceImage(int number);
// Draws image `number` at its natural size; nothing when it is missing.
void DrawResource(QPainter& painter, int number, int x, int y);
// Stretches image `number` over `target`; nothing when it is missing.
void DrawResourceStretched(QPainter& painter, int number, const QRect& target);

// Test hook: looks the images up in `folder`; an empty text restores the program folder.
void OverrideResourceDir(const std::string& folder);

} // namespace framework
