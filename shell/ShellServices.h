// What the main window asks of the certificate, environment and cloud-disk subsystems.
#pragma once

#include "certs/CAControl.h"
#include "certs/CertFacade.h"
#include "certs/InstalledControl.h"
#include "envcheck/EnvCheckHost.h"
#include "envcheck/ui/EnvCheckDlg.h"

#include <QPointer>

#include <mutex>
#include <string>

class CCertifInfoDlg;

// Where a subsystem has not joined yet the default does nothing; the program's own services fill these
// in as the subsystems join, and tests record the calls.
class CShellServices : public envcheck::IEnvCheckHost {
public:
    virtual ~CShellServices() = default;

    // Start-up work of the main window, in the order it is called.
    virtual void StartKeyWatcher();
    // Creates the CA control by its ProgID and reads its version; without the control both stay empty.
    virtual void CreateControl();
    // The control's error catalogue, at the path for this system's bitness.
    virtual void WriteErrorCatalogue();
    // The process-wide certificate list: the file certificates, then the inserted key's in front.
    virtual void ListFileCertificates();
    virtual void ReadKeyCertificates();
    // The folders "downcert" and "oldcert" in the program's data folder.
    virtual void MakeCertificateFolders();
    // ypdata.db in the program's data folder, kept open for the transfer lists; without it they stay empty.
    virtual void OpenTransferDatabase();
    // StartCheck of the environment page given to SetEnvironmentPage.
    virtual void StartEnvironmentCheck();
    void SetEnvironmentPage(CEnvCheckDlg* page) { m_environmentPage = page; }

    // A key was inserted or removed: the certificate page reads the list again and shows its first row.
    virtual void RefreshCertificatePage();
    // Before exit: the modeless certificate windows (download, password change, search prompt) end.
    virtual void EndCertificateWindows();
    // The certificate page the two calls above reach, once the main window made it.
    void SetCertificatePage(CCertifInfoDlg* page);

    // The process's CA control (empty when it is not installed) and its version text.
    certs::CAControl& Control() { return m_control; }
    std::string ControlVersion() override;
    certs::CertFacade& Certificates() { return m_certificates; }

    // The environment check's view of the control (from its threads too) and of the main window.
    bool ControlInstalled() override;
    std::optional<std::string> CheckUsbKeyDriver() override;
    std::optional<bool> KeyPresent() override;
    void RecreateControl() override { CreateControl(); }
    void CloseToTray() override;
    void EndProcess() override;
    std::string ProgramVersion() override;

private:
    // Guards the control against its creation while the environment check's threads ask it.
    std::mutex m_controlLock;
    QPointer<CEnvCheckDlg> m_environmentPage;
    certs::CAControl m_control;
    std::string m_controlVersion;
    certs::InstalledControl m_controlPort { m_control };
    certs::CertFacade m_certificates { &m_controlPort, certs::ProcessCertList() };
    QPointer<CCertifInfoDlg> m_certificatePage;
};
