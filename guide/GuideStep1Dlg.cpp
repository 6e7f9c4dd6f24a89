// The welcome page.
#include "guide/GuideStep1Dlg.h"

#include "controls/MyStatic.h"

namespace {
// The image passed to SetImage for the emblem.
constexpr int kLogo = 208;
} // namespace

CGuideStep1Dlg::CGuideStep1Dlg(QWidget* parent)
    : CGuidePage(parent)
{
    // The emblem spans the full page width at y 90. The two centred lines follow at 160 and 204,
    // each inset 20 pixels on both sides.
    auto* emblem = new CMyStatic(this, ID_EMBLEM);
    emblem->SetMode(CMyStatic::MODE_PICTURE);
    emblem->SetImage(kLogo);
    emblem->setGeometry(0, 90, kWidth, 50);
    AddLabel(ID_THANKS, "软件安装完成，感谢您使用NorvaleVelmoraCA证书！", QRect(20, 160, kWidth - 40, 32),
        Style::HEADING, true);
    AddLabel(ID_CONFIGURE, "为了让您更好的使用VelmoraCA证书，需要进行初始配置。",
        QRect(20, 204, kWidth - 40, 24), Style::TEXT, true);
}
