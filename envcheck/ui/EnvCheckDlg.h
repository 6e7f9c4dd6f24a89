// The environment check page (page 0).
#pragma once

#include "framework/DialogBase.h"

class CEnvCheckDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 131;

    explicit CEnvCheckDlg(QWidget* parent);
};
