// The gallery's sheets: each renders one family of controls in all its states to an image.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace gallery {

struct Sheet {
    QString name;
    std::function<QImage()> render;
};

std::vector<Sheet> Sheets();

} // namespace gallery
