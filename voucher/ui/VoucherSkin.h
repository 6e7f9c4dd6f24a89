// What the two voucher pages share of the skin: their text buttons and their one-button tips.
#pragma once

#include <QRect>
#include <QString>

#include <string_view>

class CStaticButton;
class QWidget;

namespace voucher::ui {

// A skinned button with white text over the primary pictures.
CStaticButton* MakeTextButton(QWidget* parent, int id, const QString& text, const QRect& geometry);
// The message box with `title`, `message` and the one button "确  认".
void ShowTip(QWidget* owner, std::string_view title, std::string_view message);

} // namespace voucher::ui
