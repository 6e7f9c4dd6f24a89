// The guide's colours, its text buttons and its links.
#pragma once

#include "framework/Colour.h"

#include <QString>

class CHyperLinker;
class CStaticButton;
class QWidget;

namespace guide {

inline constexpr framework::ColorRef kTeal = framework::Rgb(0x0C, 0xAB, 0xC0);
inline constexpr framework::ColorRef kTealDark = framework::Rgb(0x08, 0x8C, 0x9E);
inline constexpr framework::ColorRef kOrange = framework::Rgb(0xFF, 0x8A, 0x1E);
inline constexpr framework::ColorRef kRed = framework::Rgb(0xD8, 0x26, 0x1E);
inline constexpr framework::ColorRef kInk = framework::RgbHex(0x434343);
inline constexpr framework::ColorRef kGrey = framework::RgbHex(0x8A8A8A);
inline constexpr framework::ColorRef kWhite = 0xFFFFFF;

enum class ButtonFace {
    PRIMARY, // teal face, white text
    SECONDARY // white face, teal text
};

// A skinned button with `text` centred over its stretched face, in a semibold font of `pixels`.
CStaticButton* MakeTextButton(QWidget* parent, int id, ButtonFace face, const QString& text, int pixels);

// Teal, dark teal once visited, orange under the mouse.
void SkinLink(CHyperLinker& link);

} // namespace guide
