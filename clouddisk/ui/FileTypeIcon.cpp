// File type pictures: documents, sheets, PDF, archives, pictures, text and the rest.
#include "clouddisk/ui/FileTypeIcon.h"

#include "framework/Fonts.h"
#include "framework/QtText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <string>

namespace clouddisk::ui {
namespace {

// A type family: up to six lower-case extensions and its band colour; unused slots of the array
// are null, so the lookup tests each pointer before comparing.
struct Family {
    std::array<const char*, 6> extensions;
    QColor colour;
};

const Family kFamilies[] = {
    { { "pdf" }, QColor(0xE0, 0x4B, 0x3C) },
    { { "doc", "docx", "wps", "rtf" }, QColor(0x2F, 0x7B, 0xD6) },
    { { "xls", "xlsx", "et", "csv" }, QColor(0x2E, 0xA0, 0x5A) },
    { { "zip", "rar", "7z", "gz", "tar" }, QColor(0xE8, 0x9B, 0x1C) },
    { { "jpg", "jpeg", "png", "gif", "bmp", "tif" }, QColor(0x8E, 0x5C, 0xD6) },
    { { "txt", "log", "ini", "xml" }, QColor(0x8A, 0x96, 0x9E) },
};
const QColor kOther(0x0C, 0xAB, 0xC0);

// Scans the families in table order and returns the colour of the first one that lists the
// extension exactly. The comparison is case-sensitive, so callers pass the lower-cased text from
// IconExtension. Any extension that no family lists falls through to kOther.
QColor FamilyColour(const std::string& extension)
{
    for (const Family& family : kFamilies) {
        for (const char* known : family.extensions) {
            if (known && extension == known)
                return family.colour;
        }
    }
    return kOther;
}

} // namespace

std::string IconExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    // A dot inside an earlier name does not count: for "a.zip/readme" the last "/" lies after the
    // last ".", so the result is empty, while "notes.TXT" gives "txt".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return {};
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

void DrawFileTypeIcon(QPainter& painter, const QRect& box, std::string_view name)
{
    const std::string extension = IconExtension(name);
    const QColor colour = FamilyColour(extension);
    // The page spans 14% to 86% of the box width, and the fold is about a third of that. For a
    // 42-pixel box the page is about 30 pixels wide with a fold of about 10.
    const QRectF page(box.x() + box.width() * 0.14, box.y() + 0.5, box.width() * 0.72, box.height() - 1.0);
    const double fold = page.width() * 0.32;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(0xC8, 0xCE, 0xD2), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);
    painter.setBrush(colour.lighter(160));
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    corner.closeSubpath();
    painter.drawPath(corner);

    // The band starts at the box's left edge and covers 80% of the box width, so it sticks out to
    // the left of the page.
    const QRectF band(box.x(), page.bottom() - page.height() * 0.42, box.width() * 0.8, page.height() * 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(band, 1.5, 1.5);
    // Small boxes show only the coloured band. From 32 pixels up, the first four letters are
    // written in upper case ("jpeg" as "JPEG"), in a font a quarter of the box height but at least
    // 9 pixels (10 for a 42-pixel box).
    if (box.height() >= 32 && !extension.empty()) {
        painter.setPen(Qt::white);
        painter.setFont(framework::FontPx(std::max(9, box.height() / 4), 700));
        painter.drawText(band, Qt::AlignCenter, framework::ToQt(extension.substr(0, 4)).toUpper());
    }
    painter.restore();
}

} // namespace clouddisk::ui
