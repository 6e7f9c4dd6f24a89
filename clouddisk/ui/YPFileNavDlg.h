// The cloud disk's file area, shown to a logged-in user.
#pragma once

#include "framework/DialogBase.h"

class CYPFileNavDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 270;

    explicit CYPFileNavDlg(QWidget* parent);

    // Readies the area for the logged-in account before it is shown.
    void PrepareFileArea() { }
};
