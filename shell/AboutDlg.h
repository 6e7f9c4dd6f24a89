// The About box: caption, one line of text and the OK button.
#pragma once

#include "framework/DialogBase.h"

class CAboutDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 100;
    static constexpr int kCommand = 16;
    static constexpr const char* kMenuText = "关于 Corvane(&A)...";

    explicit CAboutDlg(QWidget* owner);
};
