// Making the certificate windows' controls.
#include "certs/ui/CertWidgets.h"

#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"

namespace certui {
namespace {

// Frame colour given to each edit box that MakeEdit makes; the anonymous namespace keeps it to
// this file.
constexpr framework::ColorRef kEditFrame = framework::RgbHex(0xC9D3D8);

} // namespace

// The button is made with `parent` and `id` and returned, so a caller can restyle it further, as
// the import dialog does with SetFont. A primary button keeps white text in both colour states. A
// secondary button goes from ink to teal.
CStaticButton* MakeButton(QWidget* parent, int id, const QString& text, const QRect& place, bool primary)
{
    auto* button = new CStaticButton(parent, id);
    if (primary) {
        button->SetImages(209, 211, 210);
        button->SetTextColours(0xFFFFFF, 0xFFFFFF);
    } else {
        button->SetImages(221, 220, 222);
        button->SetTextColours(kInk, kTeal);
    }
    button->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    button->SetFont(14);
    button->SetText(text);
    button->setGeometry(place);
    return button;
}

CStaticButton* MakeTextLink(QWidget* parent, int id, const QString& text, const QRect& place)
{
    auto* link = new CStaticButton(parent, id);
    link->SetMode(CStaticButton::MODE_COLOUR_TEXT);
    // All three state colours are the same white, so the only visible change between states is the
    // text colour, from teal to the darker teal.
    link->SetStateColours(0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
    link->SetFont(13, 400, true);
    link->SetTextColours(kTeal, framework::RgbHex(0x088C9E));
    link->SetText(text);
    link->setGeometry(place);
    return link;
}

CStaticButton* MakeIconLink(
    QWidget* parent, int id, const QString& text, int icon, int disabledIcon, const QRect& place)
{
    auto* link = new CStaticButton(parent, id);
    // The first three image states share `icon` and only the fourth uses `disabledIcon`; the page
    // passes icon + 1 for it.
    link->SetImages(icon, icon, icon, disabledIcon);
    link->SetMode(CStaticButton::MODE_ICON_TEXT);
    link->SetBackgroundColour(0xFFFFFF);
    link->SetText(text);
    link->setGeometry(place);
    return link;
}

CMyStatic* MakeLabel(QWidget* parent, int id, const QString& text, const QRect& place, int pixels,
    framework::ColorRef colour, int weight)
{
    auto* label = new CMyStatic(parent, id, text);
    label->SetFont(pixels, weight);
    label->SetTextColour(colour);
    label->setGeometry(place);
    return label;
}

CWEEditCtrl* MakeEdit(QWidget* parent, int id, const QRect& place, int maxLength)
{
    auto* edit = new CWEEditCtrl(parent, id);
    edit->SetFrameColour(kEditFrame);
    edit->setMaxLength(maxLength);
    // Six pixels of margin left and right keep the text off the frame.
    edit->setTextMargins(6, 0, 6, 0);
    edit->setGeometry(place);
    return edit;
}

} // namespace certui
