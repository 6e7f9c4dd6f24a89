// The voucher pages' buttons and tips.
#include "voucher/ui/VoucherSkin.h"

#include "controls/StaticButton.h"
#include "controls/TipDlg.h"

namespace voucher::ui {

// The parent owns the button, and both text colours are white, so its text keeps one colour
// whichever of the two is used.
CStaticButton* MakeTextButton(QWidget* parent, int id, const QString& text, const QRect& geometry)
{
    auto* button = new CStaticButton(parent, id);
    button->SetImages(209, 211, 210);
    button->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    button->SetFont(14);
    button->SetTextColours(0xFFFFFF, 0xFFFFFF);
    button->SetText(text);
    button->setGeometry(geometry);
    return button;
}

void ShowTip(QWidget* owner, std::string_view title, std::string_view message)
{
    // The tip is placed over the owner's top-level window, or over none when the owner is null; it
    // has only the first button, and its answer is ignored.
    CTipDlg::Ask(owner ? owner->window() : nullptr,
        { std::string(title), std::string(message), CTipDlg::BUTTON_FIRST, "确  认", "" });
}

} // namespace voucher::ui
