// Fonts by face and size.
#include "framework/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace framework {

QString DefaultFace()
{
    // Used as the face in FontPt's family list, ahead of the two CJK fallbacks.
    return QStringLiteral("微软雅黑");
}

QFont FontPt(double points, int weight, bool underline, const QString& face)
{
    QFont font(face);
    font.setFamilies(
        QStringList { face, QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC") });
    font.setPointSizeF(points);
    // Weights outside 100..900 are clamped, e.g. 1000 becomes 900 and 0 becomes 100.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setUnderline(underline);
    return font;
}

QFont FontPx(int pixels, int weight, bool underline, const QString& face)
{
    // At 96 dpi a point is 96/72 pixels, so 12 px becomes 9 pt.
    return FontPt(pixels * 0.75, weight, underline, face);
}

void ReadFontConfiguration()
{
    static_cast<void>(QFontDatabase::families());
    static_cast<void>(QFontMetrics(FontPt(9)).height());
}

} // namespace framework
