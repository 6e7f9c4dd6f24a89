// The list's own header: a flat band with the column captions.
#pragma once

#include "framework/Colour.h"

#include <QWidget>

#include <vector>

class CHeaderCtrlCl : public QWidget {
public:
    // The list uses this height both to place the header and to offset its rows below it. The
    // header's own painting uses height() instead.
    static constexpr int kDefaultHeight = 28;

    explicit CHeaderCtrlCl(QWidget* parent);

    struct Column {
        QString text;
        // Width in pixels. Caption and divider positions are the running sum of these widths.
        int width;
    };
    void SetColumns(const std::vector<Column>& columns);
    void SetColours(framework::ColorRef background, framework::ColorRef text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Column> m_columns;
    framework::ColorRef m_background = 0xF7F5F3;
    framework::ColorRef m_text = 0x7F7F7F;
};
