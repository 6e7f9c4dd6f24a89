// The guide's text buttons and links.
#include "guide/GuideSkin.h"

#include "controls/HyperLinker.h"
#include "controls/StaticButton.h"

namespace guide {

CStaticButton* MakeTextButton(QWidget* parent, int id, ButtonFace face, const QString& text, int pixels)
{
    auto* button = new CStaticButton(parent, id);
    // Each face has its own three images, which are stretched under the text.
    if (face == ButtonFace::PRIMARY)
        button->SetImages(209, 211, 210);
    else
        button->SetImages(221, 220, 222);
    button->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    button->SetText(text);
    button->SetFont(pixels, 600);
    // Both text colours are the same ink, so the text keeps its colour across the two states that
    // SetTextColours sets.
    const framework::ColorRef ink = face == ButtonFace::PRIMARY ? kWhite : kTeal;
    button->SetTextColours(ink, ink);
    return button;
}

void SkinLink(CHyperLinker& link)
{
    // The three colours are, in order, normal, visited and under the mouse.
    link.SetColours(kTeal, kTealDark, kOrange);
}

} // namespace guide
