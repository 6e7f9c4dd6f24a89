// The sign-up page: field 1091, button 1095, label 1136, and the notice in red at (37, 280).
#include "clouddisk/ui/YPLoginMailDlg.h"

#include "clouddisk/LoginArea.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"

#include <QPainter>

using namespace framework;

// The sign-up page passes no linkId and no field limit.
CYPLoginMailDlg::CYPLoginMailDlg(QWidget* parent, clouddisk::LoginArea& area)
    : CLoginPageDlg(parent, area, clouddisk::LoginPage::kSignUp,
        { .editId = 1091, .mainId = 1095, .labelId = 1136, .label = QRect(37, 180, 300, 20) })
{
}

// The base page paints first and the red notice is drawn on top of it. The notice runs from x 37
// to the right edge on a single line, and it is clipped at the edge instead of wrapping.
void CYPLoginMailDlg::paintEvent(QPaintEvent* event)
{
    CLoginPageDlg::paintEvent(event);
    QPainter painter(this);
    painter.setFont(FontPx(13));
    painter.setPen(ToQColor(RgbHex(0xFD0000)));
    painter.drawText(QRect(37, 280, width() - 37, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        ToQt(clouddisk::SignUpPage::kNotice));
}
