// The tile button: border while the mouse is over it, WM_SKINBUTTON_CLICK on release over it.
#include "controls/AreaStaticButton.h"

#include "framework/Colour.h"
#include "framework/ControlId.h"
#include "framework/DialogBase.h"
#include "framework/Fonts.h"
#include "framework/Resources.h"

#include <QMouseEvent>
#include <QPainter>

using namespace framework;

CAreaStaticButton::CAreaStaticButton(QWidget* parent, int id)
    : QWidget(parent)
    , m_id(id)
{
    SetControlId(this, id);
    setCursor(Qt::PointingHandCursor);
}

void CAreaStaticButton::SetContent(int image, const QString& title, const QString& description)
{
    m_image = image;
    m_title = title;
    m_description = description;
    update();
}

void CAreaStaticButton::enterEvent(QEnterEvent*)
{
    m_over = true;
    update();
}

void CAreaStaticButton::leaveEvent(QEvent*)
{
    m_over = false;
    update();
}

// Only a left-button release inside the widget's own rectangle counts. Pressing on the tile and
// moving off before releasing sends nothing. The message carries m_id, so the owner can tell tiles
// apart.
void CAreaStaticButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        CDialogBase::SendToOwner(this, WM_SKINBUTTON_CLICK, 0, m_id);
}

// Steps are painted in order: a white fill, then the panel, then the picture and texts at fixed
// pixel positions. The panel's border is gold while the pointer is over the tile. Otherwise it is
// white, so it vanishes against the fill. The half-pixel inset keeps the 1-pixel antialiased
// border on whole pixels.
void CAreaStaticButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(m_over ? ToQColor(0xC8B90F) : QColor(Qt::white), 1));
    painter.setBrush(ToQColor(0xFBFBFB));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    DrawResource(painter, m_image, 49, 19);
    painter.setFont(FontPt(10.5, 600));
    painter.setPen(ToQColor(0xD0B812));
    // A rectangle built from two corner points includes both corners. Here that makes the title
    // box 444 by 19 pixels (579-136+1 by 61-43+1), and the widget must be that wide to show all of
    // it.
    painter.drawText(QRect(QPoint(136, 43), QPoint(579, 61)),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    painter.setFont(FontPt(9, 400));
    painter.setPen(ToQColor(0x808080));
    painter.drawText(QRect(QPoint(52, 93), QPoint(319, 129)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        m_description);
}
