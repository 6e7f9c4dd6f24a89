// Start-up of Nelvix: the single-copy mutex, the application and the window.
#include "watcher/NelvixApp.h"

#include "platform/NamedMutex.h"
#include "platform/WindowRegistration.h"
#include "platform/com/Creation.h"
#include "watcher/PollInterval.h"

#include <QApplication>

int CNelvixApp::Run(int argc, char** argv)
{
    // Taken before anything else, so that a second copy ends without opening a display.
    platform::NamedMutex firstName;
    firstName.Create(kMutexName);
    if (firstName.Existed())
        return 0;

    com::CoInitialize();
    RunWindow(argc, argv);
    com::CoUninitialize();
    return 0;
}

void CNelvixApp::RunWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The close button only hides the window; the program ends when the window is closed.
    QApplication::setQuitOnLastWindowClosed(false);
    CNelvixDlg dialog(m_createControl, watcher::PollIntervalFromEnvironment());
    QObject::connect(&dialog, &QDialog::finished, &app, &QCoreApplication::quit);

    // Published as every top-level window is; nobody sends it anything Nelvix acts on.
    platform::WindowRegistration registration;
    registration.Register("#32770", "Nelvix", [](const platform::WindowEvent&) {});
    dialog.show();
    app.exec();
}
