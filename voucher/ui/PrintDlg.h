// The voucher view of the value-added services page: taxpayer login, then the voucher list.
#pragma once

#include "framework/DialogBase.h"

class CPrintDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 245;

    explicit CPrintDlg(QWidget* parent);
};
