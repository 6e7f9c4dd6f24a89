// The certificate dialogs running at the moment, so that the program's exit can end them first.
#pragma once

#include <QPointer>

#include <vector>

class CDialogBase;

class COpenCertDialogs {
public:
    // The modal run of `dialog`, marked open while it runs.
    int Run(CDialogBase& dialog);
    // Ends every open dialog without OK, the innermost first.
    void EndAll();
    bool Empty() const { return m_open.empty(); }

private:
    std::vector<QPointer<CDialogBase>> m_open;
};
