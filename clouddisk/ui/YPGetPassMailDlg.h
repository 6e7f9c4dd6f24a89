// Page 8 of the login area: the password sent again by e-mail.
#pragma once

#include "clouddisk/ui/LoginPageDlg.h"

class CYPGetPassMailDlg : public CLoginPageDlg {
public:
    static constexpr int kResourceId = 271;

    CYPGetPassMailDlg(QWidget* parent, clouddisk::LoginArea& area);
};
