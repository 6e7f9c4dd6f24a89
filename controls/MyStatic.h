// The label: text only, a centred picture, a picture with text over it, or a picture then text.
#pragma once

#include "framework/Colour.h"

#include <QWidget>

class CMyStatic : public QWidget {
public:
    enum Mode {
        MODE_TEXT = 0, // text only
        MODE_PICTURE = 1, // a picture centred
        MODE_PICTURE_TEXT = 2, // a picture centred with the text over it
        MODE_ICON_TEXT = 3 // a picture at the left edge, vertically centred, then the text
    };

    CMyStatic(QWidget* parent, int id, const QString& text = {});

    void SetMode(Mode mode);
    void SetImage(int image);
    void SetText(const QString& text);
    const QString& Text() const { return m_text; }
    void SetTextColour(framework::ColorRef colour);
    // Without a background colour the label is transparent.
    void SetBackgroundColour(framework::ColorRef colour);
    void SetFont(int pixels, int weight = 400, bool underline = false);
    // Text alignment inside the label (Qt flags); left and vertically centred by default.
    void SetAlignment(int flags);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mode m_mode = MODE_TEXT;
    int m_image = 0;
    QString m_text;
    framework::ColorRef m_textColour = 0x434343;
    bool m_hasBackground = false;
    framework::ColorRef m_background = 0xFFFFFF;
    int m_fontPixels = 12;
    int m_fontWeight = 400;
    bool m_underline = false;
    int m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
