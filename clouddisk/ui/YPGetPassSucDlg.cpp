// The sent page: button 1102, link 1103, countdown label 1125; no field.
#include "clouddisk/ui/YPGetPassSucDlg.h"

#include "clouddisk/LoginArea.h"
#include "framework/QtText.h"

// The sent page passes no editId, so it has no field.
CYPGetPassSucDlg::CYPGetPassSucDlg(QWidget* parent, clouddisk::LoginArea& area)
    : CLoginPageDlg(parent, area, clouddisk::LoginPage::kSent,
        { .mainId = 1102,
            .linkId = 1103,
            .link = QRect(204, 280, 160, 20),
            .labelId = 1125,
            .label = QRect(7, 150, 280, 20) })
{
}

QString CYPGetPassSucDlg::LabelText() const
{
    // The static_cast relies on this dialog being built for kSent. The countdown text is converted
    // to a QString on each call.
    return framework::ToQt(static_cast<const clouddisk::PasswordSentPage&>(Logic()).CountdownText());
}
