// The guide's page base: white surface and the label styles.
#include "guide/GuidePage.h"

#include "controls/MyStatic.h"
#include "framework/Colour.h"
#include "framework/QtText.h"
#include "guide/GuideSkin.h"

#include <QPainter>

using namespace framework;

namespace {

struct LabelStyle {
    int pixels;
    int weight;
    ColorRef colour;
};

// TEXT, and any value outside the listed cases, falls to the default: 13-pixel normal ink.
LabelStyle StyleOf(CGuidePage::Style style)
{
    switch (style) {
    case CGuidePage::Style::HEADING:
        return { 18, 600, guide::kTeal };
    case CGuidePage::Style::TITLE:
        return { 15, 600, guide::kInk };
    case CGuidePage::Style::NOTE:
        return { 12, 400, guide::kGrey };
    case CGuidePage::Style::MESSAGE:
        return { 13, 600, guide::kRed };
    case CGuidePage::Style::TEXT:
        break;
    }
    return { 13, 400, guide::kInk };
}

} // namespace

CGuidePage::CGuidePage(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
{
    // Every page takes the same fixed rectangle in its parent.
    setGeometry(kLeft, kTop, kWidth, kHeight);
}

CMyStatic* CGuidePage::AddLabel(int id, const char* text, const QRect& place, Style style, bool centred)
{
    // Each label gets its font and colour from its style; the alignment is changed only when
    // `centred` is set.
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
    // The whole page is filled white on every paint, beneath its child widgets.
    QPainter(this).fillRect(rect(), Qt::white);
}
