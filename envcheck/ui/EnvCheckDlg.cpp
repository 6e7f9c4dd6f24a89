// The environment check page (page 0).
#include "envcheck/ui/EnvCheckDlg.h"

CEnvCheckDlg::CEnvCheckDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
{
}
