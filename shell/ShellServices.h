// What the main window asks of the certificate, environment and cloud-disk subsystems.
#pragma once

#include <string>

// The default answers are those of a program without those subsystems: nothing to create, list or
// refresh. The program's own services derive from this as the subsystems join; tests record the calls.
class CShellServices {
public:
    virtual ~CShellServices() = default;

    // Start-up work of the main window, in the order it is called.
    virtual void StartKeyWatcher();
    virtual void CreateControl() { }
    virtual void WriteErrorCatalogue() { }
    virtual void ListFileCertificates() { }
    virtual void ReadKeyCertificates() { }
    // The folders "downcert" and "oldcert" beside the program.
    virtual void MakeCertificateFolders();
    virtual void OpenTransferDatabase() { }
    virtual void StartEnvironmentCheck() { }

    // A key was inserted or removed: the certificate page reads the list again.
    virtual void RefreshCertificatePage() { }
    // Before exit: the modeless certificate windows (download, password change, search prompt) end.
    virtual void EndCertificateWindows() { }
};
