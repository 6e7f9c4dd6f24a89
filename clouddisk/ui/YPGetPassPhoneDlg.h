// Page 7 of the login area: the password sent again by SMS.
#pragma once

#include "clouddisk/ui/LoginPageDlg.h"

class CYPGetPassPhoneDlg : public CLoginPageDlg {
public:
    static constexpr int kResourceId = 276;

    CYPGetPassPhoneDlg(QWidget* parent, clouddisk::LoginArea& area);
};
