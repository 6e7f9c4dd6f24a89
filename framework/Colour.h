// Colours given as 0xBBGGRR values, converted once for Qt.
#pragma once

#include <QColor>

#include <cstdint>

namespace framework {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A colour written as the hexadecimal text RRGGBB (e.g. 0x666666 for "RGB 666666").
constexpr ColorRef RgbHex(std::uint32_t rrggbb)
{
    return Rgb((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

inline QColor ToQColor(ColorRef bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace framework
