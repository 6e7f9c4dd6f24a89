// The skinned controls of the certificate page and dialogs, made in the look they share.
#pragma once

#include "framework/Colour.h"

#include <QRect>
#include <QString>

class CMyStatic;
class CStaticButton;
class CWEEditCtrl;
class QWidget;

namespace certui {

inline constexpr framework::ColorRef kInk = 0x434343;
inline constexpr framework::ColorRef kMuted = framework::RgbHex(0x8A8F93);
inline constexpr framework::ColorRef kTeal = framework::RgbHex(0x0CABC0);
inline constexpr framework::ColorRef kRed = framework::RgbHex(0xD8261E);
inline constexpr framework::ColorRef kAmber = framework::RgbHex(0xE07B00);
inline constexpr framework::ColorRef kGreen = framework::RgbHex(0x2E9B5B);

// A 102x32-style push button: the primary pictures (209, 211, 210) or the secondary ones (221, 220, 222).
CStaticButton* MakeButton(
    QWidget* parent, int id, const QString& text, const QRect& place, bool primary = true);
// A text that acts when clicked: teal, underlined, on white.
CStaticButton* MakeTextLink(QWidget* parent, int id, const QString& text, const QRect& place);
// A link button of the page: an icon at the left and its text (mode 5), a grey icon while disabled.
CStaticButton* MakeIconLink(
    QWidget* parent, int id, const QString& text, int icon, int disabledIcon, const QRect& place);
CMyStatic* MakeLabel(QWidget* parent, int id, const QString& text, const QRect& place, int pixels = 14,
    framework::ColorRef colour = kInk, int weight = 400);
// A framed edit box of the dialogs.
CWEEditCtrl* MakeEdit(QWidget* parent, int id, const QRect& place, int maxLength);

} // namespace certui
