// Start of the guide. VELMORA_SCREENSHOT=<file.png> saves the window a second after it is shown (the demo
// without a display).
#include "guide/PelloraApp.h"

#include "controls/TipDlg.h"
#include "guide/GuideDeployment.h"
#include "guide/PelloraDlg.h"
#include "net/ServiceClient.h"
#include "platform/com/Creation.h"

#include <QTimer>

int CPelloraApp::Run()
{
    com::CoInitialize();
    int exitCode = 0;
    if (!net::StartTransport()) {
        CTipDlg::Ask(nullptr, { CPelloraDlg::kTitle, kSocketsFailed, CTipDlg::BUTTON_FIRST, "确  认", "" });
        exitCode = 1;
    } else {
        CPelloraDlg dialog(guide::LoadGuideDeployment());
        if (const QString screenshot = qEnvironmentVariable("VELMORA_SCREENSHOT"); !screenshot.isEmpty()) {
            QTimer::singleShot(1000, &dialog, [&dialog, screenshot] {
                if (!dialog.grab().save(screenshot, "PNG"))
                    qWarning("Pellora: cannot write %s", qPrintable(screenshot));
            });
        }
        dialog.DoModal();
    }
    com::CoUninitialize();
    return exitCode;
}
