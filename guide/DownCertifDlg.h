// Page 6 of the guide: downloading a certificate with the tax number, the download code and a check code.
#pragma once

#include "guide/GuidePage.h"

#include <string>

class CMyStatic;
class CWEEditCtrl;

namespace certs {
class CertFacade;
}
namespace net {
class ServiceClient;
}

class CDownCertifDlg : public CGuidePage {
public:
    static constexpr int kResourceId = 150;
    enum ControlId {
        ID_APPLIED = 1015,
        ID_TAX = 1016,
        ID_CODE = 1017,
        ID_CHECK = 1018,
        ID_TAX_LABEL = 1019,
        ID_CODE_LABEL = 1020,
        ID_CHECK_LABEL = 1021,
        ID_CHECK_PICTURE = 1023,
        ID_NEW_CODE = 1024,
        ID_MESSAGE = 1027
    };

    // `client` and `facade` must outlive the page.
    CDownCertifDlg(QWidget* parent, const net::ServiceClient& client, certs::CertFacade& facade);

    // The main button "下载证书": true after a successful download; otherwise the message line says why.
    bool Download();
    // "换一张": the only way to a new check code.
    void NewCheckCode();
    const std::string& CheckCode() const { return m_checkCode; }
    QString Message() const;
    CWEEditCtrl* Edit(int id) const;

private:
    void ShowMessage(const std::string& text);
    std::string Typed(int id) const;

    const net::ServiceClient& m_client;
    certs::CertFacade& m_facade;
    std::string m_checkCode;
    CMyStatic* m_picture;
    CMyStatic* m_message;
};
