// Page 3 of the guide: certificates are in place; the box that opens the online tax office at the end.
#pragma once

#include "guide/GuidePage.h"

class CMyCheckBox;

class CImportCompleteDlg : public CGuidePage {
public:
    static constexpr int kResourceId = 142;
    enum ControlId {
        ID_EMBLEM = 1201,
        ID_THANKS = 1202,
        ID_ONLINE = 1203,
        ID_LOGIN_CHECK = 1204,
        ID_LOGIN = 1205
    };

    explicit CImportCompleteDlg(QWidget* parent);

    // "登录网上办税服务厅", initially checked.
    bool LoginChecked() const;

private:
    CMyCheckBox* m_login;
};
