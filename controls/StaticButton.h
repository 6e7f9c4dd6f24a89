// The skinned button: pictures or colours per state, optional text, a click message to its dialog.
#pragma once

#include "framework/Colour.h"

#include <QString>
#include <QWidget>

class CStaticButton : public QWidget {
public:
    enum State { STATE_NORMAL = 0, STATE_OVER = 1, STATE_PRESSED = 2 };
    enum Mode {
        MODE_STRETCH = 0, // the state's picture over the whole control
        MODE_CENTRED = 1, // background colour, the state's picture centred
        MODE_BACKED_CENTRED = 2, // a background picture stretched, the state's picture centred
        MODE_COLOUR_TEXT = 3, // the state's colour, then the text
        MODE_STRETCH_TEXT = 4, // the state's picture stretched, then the text
        MODE_ICON_TEXT = 5, // background colour, picture at (0, 3), text at (25, 0)
        MODE_BULLET_TEXT = 6 // background colour, picture 333 at the left edge, text
    };
    static constexpr int kDefaultDisabledImage = 233;
    static constexpr int kBulletImage = 333;

    CStaticButton(QWidget* parent, int id);

    void SetImages(int normal, int over, int pressed, int disabled = kDefaultDisabledImage);
    void SetMode(Mode mode);
    void SetBackgroundImage(int image) { m_backgroundImage = image; }
    void SetBackgroundColour(framework::ColorRef colour);
    void SetStateColours(framework::ColorRef normal, framework::ColorRef over, framework::ColorRef pressed);

    void SetText(const QString& text);
    const QString& Text() const { return m_text; }
    // Text drawn from (x, y) inside the control; without a position it is centred.
    void SetTextPosition(int x, int y);
    void SetFont(int pixels, int weight = 600, bool underline = false);
    void SetTextColours(framework::ColorRef normal, framework::ColorRef over);

    State CurrentState() const { return m_state; }
    // The picture the current state and enabled flag show (0 for none).
    int CurrentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetState(State state);
    void DrawText(QPainter& painter);

    int m_id;
    Mode m_mode = MODE_STRETCH;
    State m_state = STATE_NORMAL;
    bool m_captured = false; // the emulated mouse capture: a release counts only while it is held
    int m_images[3] = { 0, 0, 0 };
    int m_disabledImage = kDefaultDisabledImage;
    int m_backgroundImage = 0;
    bool m_hasBackground = false;
    framework::ColorRef m_background = 0xFFFFFF;
    framework::ColorRef m_stateColours[3] = { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF };
    QString m_text;
    bool m_hasTextPosition = false;
    QPoint m_textPosition;
    int m_fontPixels = 18;
    int m_fontWeight = 600;
    bool m_underline = false;
    framework::ColorRef m_textColour = 0x000000;
    framework::ColorRef m_overTextColour = 0x000000;
};
