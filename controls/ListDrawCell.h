// The cell a parent-drawn list asks its dialog to draw (lParam of WM_LIST_DRAW_CELL).
#pragma once

#include <QRect>

class QPainter;

struct ListDrawCell {
    int row;
    int column;
    QRect rect; // in the list's coordinates
    QPainter* painter; // valid only during the message
    bool selected;
    bool hovered;
};
