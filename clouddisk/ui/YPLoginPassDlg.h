// Page 5 of the login area: the password.
#pragma once

#include "clouddisk/ui/LoginPageDlg.h"

class CYPLoginPassDlg : public CLoginPageDlg {
public:
    static constexpr int kResourceId = 273;

    CYPLoginPassDlg(QWidget* parent, clouddisk::LoginArea& area);
};
