// CertFacade: the certificate list rebuilt from the CA control, and import, delete and re-key through it.
#pragma once

#include "certs/CertList.h"
#include "certs/ControlPort.h"

#include <string>

namespace certs {

// Never shows a window: results are codes and message texts. A reply that never came (control missing
// or a COM-level failure) is treated as an empty reply. UI thread only, like the list.
class CertFacade {
public:
    // `control` may be null (not installed); both must outlive the facade.
    CertFacade(ControlPort* control, CertList& list);

    // Empties the list and adds every certificate set folder of the application-data folder.
    void loadFileCerts();
    // Appends the control's description of one folder's certificate (a folder name, not a path).
    void addFileCert(const std::string& folderName);
    // Puts the inserted USB key's certificates at the front; 0, or -1 on any failure.
    int usbKeyCert();
    int getCertAt(int index, Cert& out) const;
    // 1 listed, 0 not, -1 for an empty tax number.
    int certExists(const std::string& taxId) const;
    // 0; -1 missing argument or reply other than "OK"; -2 no control; -5 list full.
    int importCert(const std::string& taxId, const std::string& encCert, const std::string& encPriKey,
        const std::string& signCert, const std::string& signPriKey);
    int deleteCert(const std::string& taxId, std::string& message);
    // 0 changed, 1 refused by the control (message = its reply), -1 local failure.
    int changeCertPin(
        const std::string& taxId, const std::string& oldPin, const std::string& newPin, std::string& message);

    // The folder that holds the file certificates, as found by the last loadFileCerts.
    const std::string& CertRoot() const { return m_certRoot; }
    const CertList& List() const { return m_list; }
    ControlPort* Control() const { return m_control; }

private:
    bool HasControl() const { return m_control && m_control->IsInstalled(); }

    ControlPort* m_control;
    CertList& m_list;
    std::string m_certRoot;
};

// The PIN every call passes to the control: setting ControlPin, by default "30583058".
std::string ControlPin();
// The roaming application-data folder in which the control keeps file certificates.
std::string CertificateRoot();

} // namespace certs
