// Page 6 of the login area: a new disk for the mobile, with an e-mail address.
#pragma once

#include "clouddisk/ui/LoginPageDlg.h"

class CYPLoginMailDlg : public CLoginPageDlg {
public:
    static constexpr int kResourceId = 274;

    CYPLoginMailDlg(QWidget* parent, clouddisk::LoginArea& area);

protected:
    void paintEvent(QPaintEvent* event) override;
};
