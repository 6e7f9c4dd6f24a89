// CAboutDlg: Nelvix's about box, the program name and its version, closed with "确定".
#pragma once

#include "framework/DialogBase.h"

class CAboutDlg : public CDialogBase {
public:
    enum ControlId { ID_TEXT = 1000 };
    static constexpr const char* kText = "Nelvix，1.0 版";

    explicit CAboutDlg(QWidget* owner = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
