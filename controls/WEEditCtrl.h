// The hint edit box: own colours when enabled and disabled, a hint text, an optional password mask.
#pragma once

#include "framework/Colour.h"

#include <QLineEdit>

class CWEEditCtrl : public QLineEdit {
public:
    static constexpr framework::ColorRef kTypingColour = 0x101010;

    CWEEditCtrl(QWidget* parent, int id);

    void SetColours(framework::ColorRef enabledBackground, framework::ColorRef disabledBackground,
        framework::ColorRef enabledText, framework::ColorRef disabledText);
    void SetFrameColour(framework::ColorRef colour);
    // Shows `hint` in `hintColour` until the first key or click; a box that loses the focus empty
    // shows it again.
    void SetHint(const QString& hint, framework::ColorRef hintColour = 0xA6A6A6);
    void SetPassword(bool on);
    bool IsPassword() const { return m_password; }
    bool IsShowingHint() const { return m_hintMode && text() == m_hint; }
    // The typed text; empty while the hint shows.
    QString Typed() const { return IsShowingHint() ? QString() : text(); }
    framework::ColorRef CurrentTextColour() const { return m_textColour; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LeaveHint();
    void ShowHint();
    void ApplyColours();

    framework::ColorRef m_enabledBackground = 0xFFFFFF;
    framework::ColorRef m_disabledBackground = 0x323232;
    framework::ColorRef m_enabledText = 0x434343;
    framework::ColorRef m_disabledText = 0x434343;
    framework::ColorRef m_frameColour = 0xFFFFFF;
    framework::ColorRef m_hintColour = 0xA6A6A6;
    framework::ColorRef m_textColour = 0x434343;
    QString m_hint;
    bool m_hintMode = false;
    bool m_password = false;
};
