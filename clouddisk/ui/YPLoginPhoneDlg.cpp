// The mobile page: field 1091 (11 characters), button 1095, label 1135.
#include "clouddisk/ui/YPLoginPhoneDlg.h"

#include "clouddisk/LoginArea.h"

// The mobile page has no link, and its field limit is taken from PhoneLoginPage::kFieldLimit.
CYPLoginPhoneDlg::CYPLoginPhoneDlg(QWidget* parent, clouddisk::LoginArea& area)
    : CLoginPageDlg(parent, area, clouddisk::LoginPage::kPhone,
        { .editId = 1091,
            .fieldLimit = clouddisk::PhoneLoginPage::kFieldLimit,
            .mainId = 1095,
            .labelId = 1135,
            .label = QRect(37, 185, 300, 25) })
{
}
