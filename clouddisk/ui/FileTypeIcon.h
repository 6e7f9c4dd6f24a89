// The small picture of a file's type, chosen by the extension of its name alone.
#pragma once

#include <QRect>

#include <string>
#include <string_view>

class QPainter;

namespace clouddisk::ui {

// The lower-case extension the picture is chosen by: after the last "." of the last name in a "/"-joined
// list; empty when there is none.
std::string IconExtension(std::string_view name);

// A page with a folded corner and a band in the colour of the type family; boxes of 32 pixels and more
// also carry the extension.
void DrawFileTypeIcon(QPainter& painter, const QRect& box, std::string_view name);

} // namespace clouddisk::ui
