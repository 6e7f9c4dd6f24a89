// Default services that need no subsystem.
#include "shell/ShellServices.h"

#include "certs/CertFolders.h"
#include "certs/ErrorCatalogue.h"
#include "certs/ui/CertifInfoDlg.h"
#include "clouddisk/TransferDb.h"
#include "config/Log.h"
#include "envcheck/SysInfo.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "shell/AppVersion.h"
#include "shell/CorvaneDlg.h"

void CShellServices::StartKeyWatcher()
{
    // A missing key watcher is ignored; its process is not kept.
    platform::StartDetached(platform::JoinPath(platform::ProgramDir(), "Nelvix"), { "USBKey" });
}

void CShellServices::CreateControl()
{
    // Creation and the version read share one lock, so environment-check threads never see a new
    // control paired with the old version.
    std::lock_guard lock(m_controlLock);
    m_control = certs::CAControl::Create();
    // A control that is not installed, or that gives no version, leaves the version empty.
    m_controlVersion = m_control.IsInstalled() ? m_control.GetVersion().value_or("") : "";
}

std::string CShellServices::ControlVersion()
{
    std::lock_guard lock(m_controlLock);
    return m_controlVersion;
}

bool CShellServices::ControlInstalled()
{
    std::lock_guard lock(m_controlLock);
    return m_control.IsInstalled();
}

std::optional<std::string> CShellServices::CheckUsbKeyDriver()
{
    std::lock_guard lock(m_controlLock);
    return m_control.CheckUsbKeyDriver();
}

std::optional<bool> CShellServices::KeyPresent()
{
    std::lock_guard lock(m_controlLock);
    // The answer to an empty query is read through KeyPresentFromAnswer while the lock is still
    // held.
    return envcheck::KeyPresentFromAnswer(m_control.QueryUsbKey(""));
}

void CShellServices::StartEnvironmentCheck()
{
    // m_environmentPage is a QPointer, so it turns null once the page is destroyed, and the call
    // is then skipped.
    if (m_environmentPage)
        m_environmentPage->StartCheck();
}

void CShellServices::CloseToTray()
{
    // The window's Run survives hiding, so closing it only sends the program to the tray; without
    // a main window nothing happens.
    if (CCorvaneDlg* window = CCorvaneDlg::MainWindow())
        window->close();
}

void CShellServices::EndProcess()
{
    platform::ExitProcessNow(0);
}

std::string CShellServices::ProgramVersion()
{
    return ProgramVersionText();
}

void CShellServices::WriteErrorCatalogue()
{
    // The bitness comes from a new CSysInfo, so the catalogue path matches the running system.
    certs::WriteErrorCatalogue(CSysInfo().GetOsBits());
}

void CShellServices::ListFileCertificates()
{
    m_certificates.loadFileCerts();
}

void CShellServices::ReadKeyCertificates()
{
    m_certificates.usbKeyCert();
}

void CShellServices::MakeCertificateFolders()
{
    certs::MakeCertFolders();
}

void CShellServices::SetCertificatePage(CCertifInfoDlg* page)
{
    m_certificatePage = page;
}

void CShellServices::RefreshCertificatePage()
{
    // The call is skipped when no page was set or when the QPointer has gone null because the page
    // was destroyed.
    if (m_certificatePage)
        m_certificatePage->Refresh(0, false);
}

void CShellServices::EndCertificateWindows()
{
    if (m_certificatePage)
        m_certificatePage->EndOpenDialogs();
}

void CShellServices::OpenTransferDatabase()
{
    clouddisk::TransferDb& db = clouddisk::ProcessTransferDb();
    const std::string path = clouddisk::TransferDbPath();
    db.OpenTransferDb(path);
    // A failed open is only logged with the path and the error, and the program goes on with the
    // transfer lists empty.
    if (!db.IsOpen())
        WriteLog(("Can't open database:" + path + " (" + db.OpenError() + ")").c_str());
}
