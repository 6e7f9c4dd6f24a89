// The certificate management page (page 1).
#include "certs/ui/CertifInfoDlg.h"

CCertifInfoDlg::CCertifInfoDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
{
}
