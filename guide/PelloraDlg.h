// CPelloraDlg: the guide's one window: painted title, the CA's site and phone, seven pages, two buttons.
#pragma once

#include "certs/CAControl.h"
#include "certs/CertFacade.h"
#include "certs/CertList.h"
#include "certs/InstalledControl.h"
#include "framework/DialogBase.h"
#include "guide/GuideDeployment.h"
#include "net/ServiceClient.h"

#include <array>
#include <string>

class CStaticButton;
class CGuideStep1Dlg;
class CGuideStep2Dlg;
class CImportCompleteDlg;
class CStepNoCertifDlg;
class CManImportDlg;
class CDownCertifDlg;
class CNoCertifCompleteDlg;

class CPelloraDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 102;
    static constexpr const char* kTitle = "NorvaleVelmoraCA证书助手";
    static constexpr int kWidth = 606;
    static constexpr int kHeight = 466;
    static constexpr int kPageCount = 7;
    enum ControlId {
        ID_MAIN = 1002,
        ID_SECOND = 1003,
        ID_SITE_LINK = 1004,
        ID_CLOSE = 1006,
        ID_MINIMISE = 1007
    };
    enum PageNumber {
        PAGE_WELCOME = 1,
        PAGE_SEARCH = 2,
        PAGE_IMPORTED = 3,
        PAGE_NOTHING_FOUND = 4,
        PAGE_MANUAL = 5,
        PAGE_DOWNLOAD = 6,
        PAGE_NO_CERTIFICATE = 7
    };

    // The window's opening: icons, the CA control (created once), the error catalogue, the seven pages,
    // page 1. `deployment` gives the service and the addresses.
    explicit CPelloraDlg(const guide::GuideDeployment& deployment);
    ~CPelloraDlg() override;

    // Shows page 1 to 7; page 2 starts the search.
    void ShowPage(int page);
    int CurrentPage() const { return m_page; }
    QWidget* Page(int page) const;
    CGuideStep2Dlg* SearchPage() const { return m_search; }
    CImportCompleteDlg* ImportedPage() const { return m_imported; }
    CManImportDlg* ManualPage() const { return m_manual; }
    CDownCertifDlg* DownloadPage() const { return m_download; }
    CStaticButton* MainButton() const { return m_main; }
    CStaticButton* SecondButton() const { return m_second; }

    void OnMainButton();
    void OnSecondButton();
    // The CA control's version, read when it was created; empty without the control.
    const std::string& ControlVersion() const { return m_controlVersion; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateButtons();
    void CreatePages();
    void OnSearchDone(std::size_t found);
    void Finish(const std::string& address);

    guide::GuideDeployment m_deployment;
    net::ServiceClient m_client { m_deployment.service };
    certs::CAControl m_control;
    std::string m_controlVersion;
    certs::InstalledControl m_controlPort { m_control };
    // The guide keeps no certificate list: this one stays empty.
    certs::CertList m_noCertificates;
    certs::CertFacade m_facade { &m_controlPort, m_noCertificates };
    int m_page = 0;
    std::size_t m_found = 0;
    CStaticButton* m_main = nullptr;
    CStaticButton* m_second = nullptr;
    CGuideStep1Dlg* m_welcome = nullptr;
    CGuideStep2Dlg* m_search = nullptr;
    CImportCompleteDlg* m_imported = nullptr;
    CStepNoCertifDlg* m_nothingFound = nullptr;
    CManImportDlg* m_manual = nullptr;
    CDownCertifDlg* m_download = nullptr;
    CNoCertifCompleteDlg* m_noCertificate = nullptr;
};
