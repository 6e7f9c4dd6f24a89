// Application start: configuration, single instance, main window; test hooks from the environment.
#include "shell/CorvaneApp.h"

#include "platform/Process.h"
#include "platform/WindowRegistry.h"
#include "platform/com/Creation.h"
#include "shell/CorvaneDlg.h"
#include "shell/StartUpPreload.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>

namespace {

// VELMORA_SCREENSHOT=<file.png>: save the main window a second after it was first painted.
// VELMORA_QUIT_WHEN_SHOWN=1: end the process at once when the main window was painted (start-up
// measurements: nothing of the shut-down is timed).
void InstallShownHooks(CCorvaneDlg& dialog)
{
    const QString screenshot = qEnvironmentVariable("VELMORA_SCREENSHOT");
    const bool quit = qEnvironmentVariableIntValue("VELMORA_QUIT_WHEN_SHOWN") != 0;
    if (screenshot.isEmpty() && !quit)
        return;
    dialog.SetOnFirstPaint([&dialog, screenshot, quit] {
        if (quit)
            platform::ExitProcessNow(0);
        QTimer::singleShot(1000, &dialog, [&dialog, screenshot] {
            if (!dialog.grab().save(screenshot, "PNG"))
                qWarning("Corvane: cannot write %s", qPrintable(screenshot));
        });
    });
}

} // namespace

CCorvaneApp::CCorvaneApp(CShellServices& services)
    : m_services(services)
{
}

bool CCorvaneApp::ActivateRunningInstance()
{
    const std::optional<platform::WindowHandle> running
        = platform::FindWindowByClass(CCorvaneDlg::kWindowClass);
    if (!running)
        return false;
    platform::ShowWindowRemote(*running, platform::kShowNormal);
    platform::BringWindowToFront(*running);
    return true;
}

int CCorvaneApp::Run(const std::vector<std::string>& arguments)
{
    LoadParamConfig(m_config);
    if (ActivateRunningInstance())
        return 0;
    const std::jthread preload = StartUpPreload();
    com::CoInitialize();
    {
        CCorvaneDlg dialog(m_config, m_services, arguments);
        dialog.RegisterWindow();
        if (dialog.Initialise()) {
            InstallShownHooks(dialog);
            dialog.Run();
        }
    }
    com::CoUninitialize();
    return 0;
}
