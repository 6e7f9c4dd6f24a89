// The guide's page base: white surface and the label styles.
#include "guide/GuidePage.h"

#include "controls/MyStatic.h"
#include "framework/Colour.h"
#include "framework/QtText.h"

#include <QPainter>

using namespace framework;

namespace {

struct LabelStyle {
    int pixels;
    int weight;
    ColorRef colour;
};

LabelStyle StyleOf(CGuidePage::Style style)
{
    switch (style) {
    case CGuidePage::Style::HEADING:
        return { 18, 600, Rgb(0x0C, 0xAB, 0xC0) };
    case CGuidePage::Style::TITLE:
        return { 15, 600, RgbHex(0x434343) };
    case CGuidePage::Style::NOTE:
        return { 12, 400, RgbHex(0x8A8A8A) };
    case CGuidePage::Style::MESSAGE:
        return { 13, 600, Rgb(0xD8, 0x26, 0x1E) };
    case CGuidePage::Style::TEXT:
        break;
    }
    return { 13, 400, RgbHex(0x434343) };
}

} // namespace

CGuidePage::CGuidePage(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
{
    setGeometry(kLeft, kTop, kWidth, kHeight);
}

CMyStatic* CGuidePage::AddLabel(int id, const char* text, const QRect& place, Style style, bool centred)
{
    auto* label = new CMyStatic(this, id, ToQt(text));
    const LabelStyle look = StyleOf(style);
    label->SetFont(look.pixels, look.weight);
    label->SetTextColour(look.colour);
    if (centred)
        label->SetAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    return label;
}

void CGuidePage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::white);
}
