// The value-added services page (page 3).
#pragma once

#include "framework/DialogBase.h"

class CIncrementDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 266;

    explicit CIncrementDlg(QWidget* parent);

    // Back to the first (selection) view; the page has only that view so far.
    void ShowSelectionView() { }
};
