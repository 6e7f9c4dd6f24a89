// The voucher view of the value-added services page.
#include "voucher/ui/PrintDlg.h"

CPrintDlg::CPrintDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
{
}
