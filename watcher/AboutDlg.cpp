// The about box: a caption band, the version text and one button.
#include "watcher/AboutDlg.h"

#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "framework/Colour.h"
#include "framework/QtText.h"

#include <QPainter>

using namespace framework;

namespace {

// Grey of the 1 px frame drawn in paintEvent.
constexpr ColorRef kBorder = Rgb(215, 215, 215);

} // namespace

// A fixed-size popup with the version text and one button.
CAboutDlg::CAboutDlg(QWidget* owner)
    : CDialogBase(owner, Kind::POPUP)
{
    setWindowTitle(ToQt("关于 Nelvix"));
    setFixedSize(260, 110);
    auto* text = new CMyStatic(this, ID_TEXT, ToQt(kText));
    text->SetFont(13, 400);
    text->setGeometry(20, 20, 220, 24);
    auto* ok = new CStaticButton(this, IDOK);
    ok->SetImages(209, 211, 210);
    ok->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    ok->SetFont(13);
    ok->SetTextColours(0xFFFFFF, 0xFFFFFF);
    ok->SetText(ToQt("确定"));
    ok->setGeometry(150, 64, 90, 30);
    // Only a click on the IDOK button ends the dialog; other ids return 0 and change nothing.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        if (id == IDOK)
            EndDialog(IDOK);
        return LResult { 0 };
    });
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(ToQColor(kBorder), 1));
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the 1 px pen inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
