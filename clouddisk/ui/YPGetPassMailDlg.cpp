// The e-mail recovery page: field 1099, button 1100, link 1101, label 1139.
#include "clouddisk/ui/YPGetPassMailDlg.h"

#include "clouddisk/LoginArea.h"

// The e-mail recovery page sets no field limit, unlike the SMS page. Its link sits at (204, 280),
// as on the other recovery pages.
CYPGetPassMailDlg::CYPGetPassMailDlg(QWidget* parent, clouddisk::LoginArea& area)
    : CLoginPageDlg(parent, area, clouddisk::LoginPage::kMailRecovery,
        { .editId = 1099,
            .mainId = 1100,
            .linkId = 1101,
            .link = QRect(204, 280, 160, 20),
            .labelId = 1139,
            .label = QRect(37, 185, 300, 20) })
{
}
