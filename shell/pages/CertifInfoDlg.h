// The certificate management page (page 1); its list joins with the certificate subsystem.
#pragma once

#include "framework/DialogBase.h"

class CCertifInfoDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 141;

    explicit CCertifInfoDlg(QWidget* parent)
        : CDialogBase(parent, Kind::CHILD)
    {
    }
};
