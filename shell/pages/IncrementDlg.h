// The value-added services page (page 3); its views join with the cloud-disk subsystem.
#pragma once

#include "framework/DialogBase.h"

class CIncrementDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 266;

    explicit CIncrementDlg(QWidget* parent)
        : CDialogBase(parent, Kind::CHILD)
    {
    }

    // Back to the first (selection) view; the page has only that view so far.
    void ShowSelectionView() { }
};
