// The image check box: toggles on every release, wherever the cursor is.
#include "controls/MyCheckBox.h"

#include "framework/ControlId.h"
#include "framework/DialogBase.h"
#include "framework/Resources.h"

#include <QMouseEvent>
#include <QPainter>

using namespace framework;

CMyCheckBox::CMyCheckBox(QWidget* parent, int id)
    : QWidget(parent)
    , m_id(id)
{
    SetControlId(this, id);
}

// Stores the three resource numbers only; CurrentImage chooses among them at paint time, so a
// change shows on the next repaint.
void CMyCheckBox::SetImages(int unchecked, int checked, int pressed)
{
    m_unchecked = unchecked;
    m_checkedImage = checked;
    m_pressedImage = pressed;
    update();
}

void CMyCheckBox::SetCheck(bool checked)
{
    m_checked = checked;
    update();
}

// The pressed picture wins over the checked state, so while the left button is held the user sees
// it whatever m_checked is.
int CMyCheckBox::CurrentImage() const
{
    if (m_pressed)
        return m_pressedImage;
    return m_checked ? m_checkedImage : m_unchecked;
}

void CMyCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true; // Qt keeps the mouse with this widget until the release
    // repaint rather than update draws the pressed picture at once, before the release can arrive.
    repaint();
}

void CMyCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a matching left press is ignored. The cursor position is not tested, so
    // releasing outside the box still toggles.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    m_checked = !m_checked;
    repaint();
    // The flag and the picture are already updated when the owner handles the message; wParam
    // carries the new state (1 for checked) and lParam the control id.
    CDialogBase::SendToOwner(this, WM_CHECKBOX_TOGGLED, m_checked ? 1 : 0, m_id);
}

void CMyCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawResourceStretched(painter, CurrentImage(), rect());
}
