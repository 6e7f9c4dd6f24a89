// Page 4 of the login area: the mobile number.
#pragma once

#include "clouddisk/ui/LoginPageDlg.h"

class CYPLoginPhoneDlg : public CLoginPageDlg {
public:
    static constexpr int kResourceId = 275;

    CYPLoginPhoneDlg(QWidget* parent, clouddisk::LoginArea& area);
};
