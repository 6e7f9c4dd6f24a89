// The environment check page (page 0); its checks join with the environment subsystem.
#pragma once

#include "framework/DialogBase.h"

class CEnvCheckDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 131;

    explicit CEnvCheckDlg(QWidget* parent)
        : CDialogBase(parent, Kind::CHILD)
    {
    }
};
