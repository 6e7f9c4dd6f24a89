// Page 9 of the login area: the password was sent; the countdown before it can be sent again.
#pragma once

#include "clouddisk/ui/LoginPageDlg.h"

class CYPGetPassSucDlg : public CLoginPageDlg {
public:
    static constexpr int kResourceId = 272;

    CYPGetPassSucDlg(QWidget* parent, clouddisk::LoginArea& area);

protected:
    // The countdown label 1125.
    QString LabelText() const override;
};
