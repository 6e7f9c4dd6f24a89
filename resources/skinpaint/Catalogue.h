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

constexpr int kBusyAnimation = 324;
std::vector<QImage> BusyFrames();
std::vector<QColor> BusyPalette();

} // namespace skin
