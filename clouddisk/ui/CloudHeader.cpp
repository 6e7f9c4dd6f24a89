// Header band: 0xF9F9F9 to y 72, a 0xD7D7D7 line, the thanks line in 13.5 points.
#include "clouddisk/ui/CloudHeader.h"

#include "controls/MyStatic.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"

#include <QPainter>
#include <QWidget>

using namespace framework;

namespace cloudui {

// The whole view is filled white before the grey band, so everything below 72 stays white. The
// divider sits on y 72, just under the band, and the text box from x 79 to 579 lies right of the
// logo, which ends at 71.
void PaintHeader(QPainter& painter, const QWidget& view)
{
    painter.fillRect(view.rect(), Qt::white);
    painter.fillRect(QRect(0, 0, view.width(), kHeaderHeight), ToQColor(0xF9F9F9));
    painter.setPen(ToQColor(0xD7D7D7));
    painter.drawLine(0, kHeaderHeight, view.width(), kHeaderHeight);
    painter.setFont(FontPt(13.5));
    painter.setPen(ToQColor(0x6B5C05));
    painter.drawText(QRect(QPoint(79, 20), QPoint(579, 54)),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt("感谢您使用VelmoraCA证书！"));
}

// At 14 from the top, the 46-pixel logo ends at 60, inside the band.
CMyStatic* AddLogo(QWidget* view, int id)
{
    auto* logo = new CMyStatic(view, id);
    logo->SetMode(CMyStatic::MODE_PICTURE);
    logo->SetImage(kLogoImage);
    logo->setGeometry(25, 14, 46, 46);
    return logo;
}

} // namespace cloudui
