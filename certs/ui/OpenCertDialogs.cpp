// Marking the certificate dialogs open for the length of their modal runs.
#include "certs/ui/OpenCertDialogs.h"

#include "framework/DialogBase.h"

int COpenCertDialogs::Run(CDialogBase& dialog)
{
    m_open.emplace_back(&dialog);
    const int result = dialog.DoModal();
    m_open.pop_back();
    return result;
}

void COpenCertDialogs::EndAll()
{
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (*it)
            (*it)->EndDialog(framework::IDCANCEL);
    }
}
