// Corvane: the certificate assistant.
#include "shell/CorvaneApp.h"
#include "shell/InstallerLauncher.h"
#include "shell/PublisherInstallerVerifier.h"
#include "shell/ShellServices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    CShellServices services;
    CPublisherInstallerVerifier verifier;
    CShellInstallerLauncher launcher;
    CCorvaneApp app(services, verifier, launcher);
    return app.Run(std::vector<std::string>(argv + 1, argv + argc));
}
