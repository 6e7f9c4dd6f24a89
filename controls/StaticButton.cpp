// The skinned button: presentation modes, the capture rules and WM_SKINBUTTON_CLICK.
#include "controls/StaticButton.h"

#include "framework/ControlId.h"
#include "framework/DialogBase.h"
#include "framework/Fonts.h"
#include "framework/Resources.h"

#include <QMouseEvent>
#include <QPainter>

using namespace framework;

namespace {
constexpr ColorRef kIconTextColour = 0xB99D0C;
constexpr ColorRef kIconTextDisabledColour = 0xEFE9CE;
} // namespace

CStaticButton::CStaticButton(QWidget* parent, int id)
    : QWidget(parent)
    , m_id(id)
{
    SetControlId(this, id);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void CStaticButton::SetImages(int normal, int over, int pressed, int disabled)
{
    // Indexed by State, so CurrentImage can look up m_images[m_state] directly.
    m_images[STATE_NORMAL] = normal;
    m_images[STATE_OVER] = over;
    m_images[STATE_PRESSED] = pressed;
    m_disabledImage = disabled;
    update();
}

void CStaticButton::SetMode(Mode mode)
{
    m_mode = mode;
    update();
}

void CStaticButton::SetBackgroundColour(ColorRef colour)
{
    m_hasBackground = true;
    m_background = colour;
    update();
}

void CStaticButton::SetStateColours(ColorRef normal, ColorRef over, ColorRef pressed)
{
    m_stateColours[STATE_NORMAL] = normal;
    m_stateColours[STATE_OVER] = over;
    m_stateColours[STATE_PRESSED] = pressed;
    update();
}

void CStaticButton::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CStaticButton::SetTextPosition(int x, int y)
{
    m_hasTextPosition = true;
    m_textPosition = QPoint(x, y);
    update();
}

void CStaticButton::SetFont(int pixels, int weight, bool underline)
{
    m_fontPixels = pixels;
    m_fontWeight = weight;
    m_underline = underline;
    update();
}

void CStaticButton::SetTextColours(ColorRef normal, ColorRef over)
{
    m_textColour = normal;
    m_overTextColour = over;
    update();
}

// The bullet mode always shows kBulletImage and the colour mode shows no picture (0), whatever the
// state. Otherwise a disabled button shows m_disabledImage and an enabled one the picture for
// m_state.
int CStaticButton::CurrentImage() const
{
    if (m_mode == MODE_BULLET_TEXT)
        return kBulletImage;
    if (m_mode == MODE_COLOUR_TEXT)
        return 0;
    if (!isEnabled())
        return m_disabledImage;
    return m_images[m_state];
}

// Repeated states are skipped. repaint rather than update draws the new picture immediately.
void CStaticButton::SetState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    repaint();
}

void CStaticButton::mouseMoveEvent(QMouseEvent* event)
{
    // Disabled widgets get no mouse events, so a disabled button never changes its picture.
    if (!rect().contains(event->position().toPoint())) {
        m_captured = false; // the capture is given up as soon as the cursor leaves
        SetState(STATE_NORMAL);
        return;
    }
    // The first move inside after leaving takes the capture again and shows the hover picture.
    // Later moves turn any state but pressed into hover, so a held press keeps its picture.
    if (!m_captured) {
        m_captured = true; // taken again when the cursor comes over the button
        SetState(STATE_OVER);
    } else if (m_state != STATE_PRESSED) {
        SetState(STATE_OVER);
    }
}

void CStaticButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_captured = true;
    SetState(STATE_PRESSED);
}

void CStaticButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A click needs both the capture and a release inside. Pressing, dragging out and releasing
    // outside sends nothing. Dragging back in first takes the capture again and does click, though
    // the picture shows hover, not pressed.
    const bool click = m_captured && rect().contains(event->position().toPoint());
    m_captured = false;
    SetState(STATE_NORMAL);
    // The state is reset before sending, so the owner sees the button normal. wParam is 0 and
    // lParam the control id.
    if (click)
        CDialogBase::SendToOwner(this, WM_SKINBUTTON_CLICK, 0, m_id);
}

void CStaticButton::leaveEvent(QEvent*)
{
    // Qt reports a leave when the cursor exits without a button held, so hover and capture end
    // there as well.
    m_captured = false;
    SetState(STATE_NORMAL);
}

void CStaticButton::changeEvent(QEvent* event)
{
    // The hand cursor shows only while the button is enabled.
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        m_captured = false;
        // m_state is set directly instead of through SetState, so one deferred update follows and
        // no immediate repaint.
        m_state = STATE_NORMAL;
        update();
    }
    QWidget::changeEvent(event);
}

void CStaticButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int image = CurrentImage();
    switch (m_mode) {
    case MODE_STRETCH:
    case MODE_STRETCH_TEXT:
        DrawResourceStretched(painter, image, rect());
        break;
    case MODE_CENTRED:
    case MODE_BACKED_CENTRED: {
        if (m_mode == MODE_CENTRED)
            painter.fillRect(rect(), ToQColor(m_background));
        else
            DrawResourceStretched(painter, m_backgroundImage, rect());
        const QPixmap picture = ResourceImage(image);
        if (!picture.isNull())
            painter.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
        break;
    }
    case MODE_COLOUR_TEXT:
        // Each state has its own fill colour. A disabled button stays on the normal colour,
        // because enabling or disabling resets the state.
        painter.fillRect(rect(), ToQColor(m_stateColours[m_state]));
        break;
    case MODE_ICON_TEXT:
        if (m_hasBackground)
            painter.fillRect(rect(), ToQColor(m_background));
        // The picture is drawn at its own size and is not scaled.
        DrawResource(painter, image, 0, 3);
        break;
    case MODE_BULLET_TEXT: {
        if (m_hasBackground)
            painter.fillRect(rect(), ToQColor(m_background));
        const QPixmap bullet = ResourceImage(image);
        if (!bullet.isNull())
            painter.drawPixmap(2, (height() - bullet.height()) / 2, bullet);
        break;
    }
    }
    // Only modes 3 to 6 draw m_text; the first three modes never show it.
    if (m_mode >= MODE_COLOUR_TEXT)
        DrawText(painter);
}

void CStaticButton::DrawText(QPainter& painter)
{
    if (m_text.isEmpty())
        return;
    // Hover and pressed both use the over colour.
    ColorRef colour = m_state == STATE_NORMAL ? m_textColour : m_overTextColour;
    QFont font = FontPx(m_fontPixels, m_fontWeight, m_underline);
    QRect box = rect();
    int flags = Qt::TextSingleLine;
    if (m_mode == MODE_ICON_TEXT) {
        // Icon mode ignores the SetFont size and SetTextColours: it uses 16 pixels and a fixed
        // colour chosen by the enabled flag.
        font = FontPx(16, 400, m_underline);
        colour = isEnabled() ? kIconTextColour : kIconTextDisabledColour;
        box.setTopLeft(QPoint(25, 0));
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else if (m_mode == MODE_BULLET_TEXT) {
        font = FontPx(14, m_fontWeight, m_underline);
        const QPixmap bullet = ResourceImage(kBulletImage);
        // The text starts 4 pixels after a bullet drawn at x = 2; for example, a 10-pixel bullet
        // puts the text at x = 16.
        box.setLeft(2 + (bullet.isNull() ? 0 : bullet.width()) + 4);
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else if (m_hasTextPosition) {
        // Only modes 3 and 4 reach here. The text box runs from the given point to the
        // bottom-right corner, aligned top-left.
        box.setTopLeft(m_textPosition);
        flags |= Qt::AlignLeft | Qt::AlignTop;
    } else {
        flags |= Qt::AlignCenter;
    }
    painter.setFont(font);
    painter.setPen(ToQColor(colour));
    painter.drawText(box, flags, m_text);
}
