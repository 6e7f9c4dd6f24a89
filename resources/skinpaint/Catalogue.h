// Every picture of the skin by resource number, and the busy animation's frames.
#pragma once

#include <QColor>
#include <QImage>

#include <functional>
#include <vector>

namespace skin {

struct Picture {
    int number;
    std::function<QImage()> paint;
};

std::vector<Picture> Pictures();
// The programs' icon (picture 128) painted at `size` pixels square, for the desktop's icon theme.
QImage ProgramIcon(int size);

constexpr int kBusyAnimation = 324;
std::vector<QImage> BusyFrames();
std::vector<QColor> BusyPalette();

} // namespace skin
