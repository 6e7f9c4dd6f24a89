// The certificate management page (page 1).
#pragma once

#include "framework/DialogBase.h"

class CCertifInfoDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 141;

    explicit CCertifInfoDlg(QWidget* parent);
};
