// Corvane: the certificate assistant.
#include "shell/CorvaneApp.h"
#include "shell/ShellServices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Keeps the event loop running while the main window is hidden and only its tray icon remains.
    application.setQuitOnLastWindowClosed(false);
    CShellServices services;
    CCorvaneApp app(services);
    return app.Run(std::vector<std::string>(argv + 1, argv + argc));
}
