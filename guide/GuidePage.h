// CGuidePage: one page of the guide, a white child dialog of 598 x 370 placed at (4, 36) of the window.
#pragma once

#include "framework/DialogBase.h"

#include <QRect>

class CMyStatic;

class CGuidePage : public CDialogBase {
public:
    static constexpr int kLeft = 4;
    static constexpr int kTop = 36;
    static constexpr int kWidth = 598;
    static constexpr int kHeight = 370;

    enum class Style {
        HEADING, // 18-pixel semibold, teal
        TITLE, // 15-pixel semibold, ink
        TEXT, // 13-pixel, ink
        NOTE, // 12-pixel, grey
        MESSAGE // 13-pixel semibold, red: the page's message line
    };

protected:
    explicit CGuidePage(QWidget* parent);

    // A label of the page; `centred` centres the text in its place.
    CMyStatic* AddLabel(int id, const char* text, const QRect& place, Style style, bool centred = false);

    void paintEvent(QPaintEvent* event) override;
};
