// The value-added services page (page 3).
#include "clouddisk/ui/IncrementDlg.h"

CIncrementDlg::CIncrementDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
{
}
