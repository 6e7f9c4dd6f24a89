// About box.
#include "shell/AboutDlg.h"

#include "framework/ControlId.h"
#include "framework/QtText.h"

#include <QLabel>
#include <QPushButton>

// A fixed 255x95 box laid out with absolute coordinates. The OK button carries the IDOK control id
// and ends the dialog with IDOK.
CAboutDlg::CAboutDlg(QWidget* owner)
    : CDialogBase(owner, Kind::POPUP)
{
    setWindowFlags(Qt::Dialog);
    setWindowTitle(framework::ToQt("关于 Corvane"));
    setFixedSize(255, 95);
    auto* text = new QLabel(framework::ToQt("Corvane 1.0 版"), this);
    text->setGeometry(60, 20, 180, 16);
    auto* ok = new QPushButton(framework::ToQt("确定"), this);
    framework::SetControlId(ok, framework::IDOK);
    ok->setGeometry(170, 55, 75, 25);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { EndDialog(framework::IDOK); });
}
