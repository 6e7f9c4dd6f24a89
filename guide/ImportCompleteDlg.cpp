// The import-complete page.
#include "guide/ImportCompleteDlg.h"

#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"

namespace {
// The emblem is a picture-mode static across the page's full width, drawn from image resource
// kLogo.
constexpr int kLogo = 208;
} // namespace

CImportCompleteDlg::CImportCompleteDlg(QWidget* parent)
    : CGuidePage(parent)
    , m_login(new CMyCheckBox(this, ID_LOGIN_CHECK))
{
    auto* emblem = new CMyStatic(this, ID_EMBLEM);
    emblem->SetMode(CMyStatic::MODE_PICTURE);
    emblem->SetImage(kLogo);
    emblem->setGeometry(0, 70, kWidth, 50);
    AddLabel(
        ID_THANKS, "感谢您使用NorvaleVelmoraCA证书！", QRect(20, 140, kWidth - 40, 32), Style::HEADING, true);
    AddLabel(ID_ONLINE, "使用VelmoraCA证书进行网上报税，方便、快捷，还不用到税局送纸质报表",
        QRect(20, 184, kWidth - 40, 24), Style::TEXT, true);
    // The check box sits left of the ID_LOGIN label on one row and starts checked, so
    // LoginChecked() is true unless the user clears it; the window then opens the tax site when
    // the guide finishes.
    m_login->setGeometry(224, 240, 20, 20);
    m_login->SetCheck(true);
    AddLabel(ID_LOGIN, "登录网上办税服务厅", QRect(252, 236, 200, 28), Style::TITLE);
}

bool CImportCompleteDlg::LoginChecked() const
{
    return m_login->GetCheck();
}
