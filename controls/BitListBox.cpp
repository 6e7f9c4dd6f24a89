// The skinned list box.
#include "controls/BitListBox.h"

#include "framework/ControlId.h"
#include "framework/Fonts.h"

CBitListBox::CBitListBox(QWidget* parent, int id)
    : QListWidget(parent)
{
    framework::SetControlId(this, id);
    setFont(framework::FontPx(13));
    setFrameShape(QFrame::NoFrame);
    // The default height of 26 goes through SetItemHeight, so the style sheet exists from
    // construction on.
    SetItemHeight(m_itemHeight);
}

// Each call replaces the widget's whole style sheet. Any other sheet set on this list is therefore
// lost, and the row height comes only from this sheet.
void CBitListBox::SetItemHeight(int pixels)
{
    m_itemHeight = pixels;
    setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #d7d7d7; outline: 0;"
                                 " color: #434343; }"
                                 "QListWidget::item { height: %1px; padding-left: 6px;"
                                 " border-bottom: 1px solid #ebebeb; }"
                                 "QListWidget::item:hover { background: #f2fafb; }"
                                 "QListWidget::item:selected { background: #e1f5f8; color: #434343; }")
                      .arg(pixels));
}
