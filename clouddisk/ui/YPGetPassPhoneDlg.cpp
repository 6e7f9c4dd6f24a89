// The SMS recovery page: field 1091 (11 characters), button 1097, link 1098, label 1138.
#include "clouddisk/ui/YPGetPassPhoneDlg.h"

#include "clouddisk/LoginArea.h"

// The field limit comes from SmsRecoveryPage::kFieldLimit, so the edit and the page logic share
// one limit. The label is 25 high here, against 20 on the e-mail page.
CYPGetPassPhoneDlg::CYPGetPassPhoneDlg(QWidget* parent, clouddisk::LoginArea& area)
    : CLoginPageDlg(parent, area, clouddisk::LoginPage::kSmsRecovery,
        { .editId = 1091,
            .fieldLimit = clouddisk::SmsRecoveryPage::kFieldLimit,
            .mainId = 1097,
            .linkId = 1098,
            .link = QRect(204, 280, 160, 20),
            .labelId = 1138,
            .label = QRect(37, 185, 300, 25) })
{
}
