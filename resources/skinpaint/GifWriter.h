// A small animated GIF writer: one 256-colour palette for all frames, LZW coded, looping.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

namespace skin {

// Writes `frames` (all of one size) to `path`, each shown for `delayCs` hundredths of a second;
// every pixel takes the nearest colour of `palette` (at most 256 colours).
bool WriteAnimatedGif(
    const QString& path, const std::vector<QImage>& frames, int delayCs, const std::vector<QColor>& palette);

} // namespace skin
