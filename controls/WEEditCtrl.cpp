// The hint edit box: the hint leaves on the first key or click; a password box then masks with "*".
#include "controls/WEEditCtrl.h"

#include "framework/ControlId.h"
#include "framework/Fonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>

using namespace framework;

namespace {

// Password boxes mask with "*".
class StarMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* StarMask()
{
    // Created once on first use and shared by every edit box; the static initialiser runs only
    // once.
    static QStyle* style = [] {
        auto* created = new StarMaskStyle;
        created->setParent(qApp); // lives as long as the application
        return created;
    }();
    return style;
}

} // namespace

CWEEditCtrl::CWEEditCtrl(QWidget* parent, int id)
    : QLineEdit(parent)
{
    SetControlId(this, id);
    setFrame(false);
    setStyle(StarMask());
    setFont(FontPx(14));
    ApplyColours();
}

void CWEEditCtrl::SetColours(
    ColorRef enabledBackground, ColorRef disabledBackground, ColorRef enabledText, ColorRef disabledText)
{
    m_enabledBackground = enabledBackground;
    m_disabledBackground = disabledBackground;
    m_enabledText = enabledText;
    m_disabledText = disabledText;
    // The current text colour resets to enabledText, so a box showing its hint draws the hint in
    // that colour until ShowHint runs again.
    m_textColour = enabledText;
    ApplyColours();
}

void CWEEditCtrl::SetFrameColour(ColorRef colour)
{
    m_frameColour = colour;
    update();
}

void CWEEditCtrl::SetHint(const QString& hint, ColorRef hintColour)
{
    m_hint = hint;
    m_hintColour = hintColour;
    ShowHint();
}

void CWEEditCtrl::SetPassword(bool on)
{
    m_password = on;
    // While the hint shows, echo stays Normal so the hint is readable; LeaveHint applies the mask
    // later.
    if (!IsShowingHint())
        setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void CWEEditCtrl::ShowHint()
{
    // The hint is the widget's real text, shown in the hint colour, so text() alone does not tell
    // the hint from input.
    m_hintMode = true;
    setEchoMode(QLineEdit::Normal);
    setText(m_hint);
    m_textColour = m_hintColour;
    ApplyColours();
}

void CWEEditCtrl::LeaveHint()
{
    if (!IsShowingHint())
        return;
    clear();
    m_textColour = kTypingColour;
    // The mask starts together with the typing, also when the first thing is a key.
    if (m_password)
        setEchoMode(QLineEdit::Password);
    ApplyColours();
}

void CWEEditCtrl::keyPressEvent(QKeyEvent* event)
{
    // Only keys that produce text, plus Backspace and Delete, leave the hint, so arrows, Tab or
    // modifiers keep it. LeaveHint runs before the base class, so the key edits an empty box and
    // not the hint.
    if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        LeaveHint();
    QLineEdit::keyPressEvent(event);
}

void CWEEditCtrl::mousePressEvent(QMouseEvent* event)
{
    // Clearing before the base handler puts the cursor into the empty text.
    LeaveHint();
    QLineEdit::mousePressEvent(event);
}

void CWEEditCtrl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The hint comes back on focus loss only when nothing was left typed.
    if (m_hintMode && text().isEmpty())
        ShowHint();
}

void CWEEditCtrl::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ApplyColours();
}

void CWEEditCtrl::ApplyColours()
{
    QPalette colours = palette();
    const bool enabled = isEnabled();
    // A disabled box uses m_disabledText, even while the hint shows.
    const ColorRef text = enabled ? m_textColour : m_disabledText;
    // The same colours are set in all three groups, so gaining or losing focus does not change the
    // look.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        colours.setColor(
            group, QPalette::Base, ToQColor(enabled ? m_enabledBackground : m_disabledBackground));
        colours.setColor(group, QPalette::Text, ToQColor(text));
    }
    setPalette(colours);
    update();
}

void CWEEditCtrl::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // The frame in the background colour covers the standard border; the second frame sits outside it.
    QPainter painter(this);
    painter.setPen(ToQColor(m_frameColour));
    // The outer frame is drawn first on the widget's edge; the inner one, in the background
    // colour, paints over the border the base class drew one pixel inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(ToQColor(isEnabled() ? m_enabledBackground : m_disabledBackground));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
