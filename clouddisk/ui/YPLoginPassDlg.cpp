// The password page: field 1091 (10 characters, masked), button 1095, link 1096, label 1137.
#include "clouddisk/ui/YPLoginPassDlg.h"

#include "clouddisk/LoginArea.h"

// password set to true masks the field. The link is 60 wide at x 264, narrower than the 160-wide
// links at x 204 on the recovery pages.
CYPLoginPassDlg::CYPLoginPassDlg(QWidget* parent, clouddisk::LoginArea& area)
    : CLoginPageDlg(parent, area, clouddisk::LoginPage::kPassword,
        { .editId = 1091,
            .fieldLimit = clouddisk::PasswordLoginPage::kFieldLimit,
            .password = true,
            .mainId = 1095,
            .linkId = 1096,
            .link = QRect(264, 280, 60, 20),
            .labelId = 1137,
            .label = QRect(37, 185, 300, 25) })
{
}
