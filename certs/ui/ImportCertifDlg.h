// CImportCertifDlg: the manual choice of a certificate set's four files.
#pragma once

#include "certs/CertSetChoice.h"
#include "certs/ui/CertPopup.h"

#include <array>

class CWEEditCtrl;

class CImportCertifDlg : public CCertPopup {
public:
    static constexpr int kResourceId = 219;
    enum ControlId {
        ID_CHOOSE_ENC_CERT = 1048,
        ID_CHOOSE_ENC_KEY = 1049,
        ID_CHOOSE_SIGN_CERT = 1050,
        ID_CHOOSE_SIGN_KEY = 1051,
        ID_ENC_CERT = 1031,
        ID_ENC_KEY = 1030,
        ID_SIGN_CERT = 1033,
        ID_SIGN_KEY = 1032,
        ID_VIEW = 1052
    };

    explicit CImportCertifDlg(QWidget* parent);

    // The four paths as the edits show them, in the order of the set's files.
    certs::CertSetPaths Paths() const;
    // A choose button: the open-file box, then the chosen path and the folder's other files in their edits.
    void Choose(std::size_t slot);
    // "查看证书信息": OK only when all four edits hold a path.
    void View();

protected:
    void OnButton(int id) override;

private:
    std::array<CWEEditCtrl*, 4> m_edits {};
};
