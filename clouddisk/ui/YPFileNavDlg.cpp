// The cloud disk's file area.
#include "clouddisk/ui/YPFileNavDlg.h"

CYPFileNavDlg::CYPFileNavDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
{
}
