// The certificate dialogs' frame and the dispatch of their button clicks.
#include "certs/ui/CertPopup.h"

#include "controls/PopupFrame.h"
#include "controls/StaticButton.h"

#include <QPainter>

CCertPopup::CCertPopup(QWidget* parent, int width, int height, const QString& title, int closeId)
    : CDialogBase(parent, Kind::POPUP)
    , m_title(title)
    , m_closeId(closeId)
{
    setFixedSize(width, height);
    setWindowTitle(title);
    auto* close = new CStaticButton(this, closeId);
    close->SetImages(168, 170, 169);
    close->setGeometry(width - 32, 3, 27, 22);
    OnMessage(framework::WM_SKINBUTTON_CLICK, [this](framework::WParam, framework::LParam id) {
        if (id == m_closeId)
            OnClose();
        else
            OnButton(static_cast<int>(id));
        return framework::LResult { 0 };
    });
}

void CCertPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    controls::PaintPopupFrame(painter, rect(), m_title);
    PaintBody(painter);
}
