// The certificate management page (page 1): the certificate list, the selected one's details and actions.
#pragma once

#include "certs/CertImport.h"
#include "certs/CertPage.h"
#include "certs/ExpiryNoticeStore.h"
#include "certs/ui/OpenCertDialogs.h"
#include "framework/DialogBase.h"
#include "platform/Clock.h"

#include <functional>
#include <string>
#include <vector>

class CHyperLinker;
class CListCtrlCl;
class CMyStatic;
struct ListDrawCell;
struct ParamConfig;

namespace certs {
class CertFacade;
}

class CCertifInfoDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 141;
    enum ControlId {
        ID_LIST = 1063,
        ID_TAX_LINE = 1010,
        ID_SIGN_LINE = 1011,
        ID_ENC_LINE = 1012,
        ID_TYPE_LINE = 1019,
        ID_EXPIRY_LINE = 1013,
        ID_WARNING = 1047,
        ID_BULLET_TAX = 1044,
        ID_BULLET_SIGN = 1045,
        ID_BULLET_ENC = 1046,
        ID_BULLET_TYPE = 1048,
        ID_APPLY = 1014,
        ID_DOWNLOAD = 1015,
        ID_IMPORT = 1016,
        ID_DELETE = 1017,
        ID_PASSWORD = 1020,
        ID_BACKUP = 1018,
        ID_TAX_OFFICE = 1144,
        ID_CLOUD = 1143,
        ID_EXTEND_KEY = 1140,
        ID_REISSUE_KEY = 1141,
        ID_UNLOCK_KEY = 1142,
        ID_RENEW_LINK = 1064 // the reminder's link to the application address
    };
    using Clock = std::function<platform::LocalTime()>;

    // What the page asks of the main window: another page, and a notice in the tray.
    struct ShellLinks {
        std::function<void(int page)> showPage;
        std::function<void(const std::string& title, const std::string& text)> notify;
    };

    // Builds itself from the list as it is. `facade` and `config` must outlive the page; `clock` gives the
    // local time the expiry is judged against; `notices` remembers the expiry notices shown.
    CCertifInfoDlg(QWidget* parent, certs::CertFacade& facade, ParamConfig& config,
        Clock clock = platform::NowLocal, std::string noticeFile = certs::ExpiryNoticeStore::DefaultPath());

    // Connects the page to the main window and gives the expiry notices due now.
    void Connect(ShellLinks links);
    // Rebuilds the list from the control, shows row `index` (the last with selectLast; row 0 when
    // `index` is not below the count) and gives the expiry notices due.
    void Refresh(int index, bool selectLast);
    // Ends the certificate dialogs that are open (the program is ending).
    void EndOpenDialogs() { m_openDialogs.EndAll(); }

    const certs::CertPage& Table() const { return m_page; }
    int Selection() const { return m_page.Selection(); }
    // Shows row `row` (a selection in the list).
    void ShowRow(int row);
    // The link buttons' actions, as their clicks run them.
    void OnButton(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillList();
    void ShowNoCertificate();
    void ShowExpiry(const certs::Cert& cert);
    void RemindExpiry();
    void OpenDownload();
    void OpenImport();
    void DeleteSelected();
    void ChangePassword();
    void Backup();
    void DrawCell(const ListDrawCell& cell);

    certs::CertFacade& m_facade;
    ParamConfig& m_config;
    Clock m_clock;
    certs::ExpiryNoticeStore m_notices;
    certs::CertPage m_page;
    ShellLinks m_links;
    COpenCertDialogs m_openDialogs;
    std::vector<certs::CertSetRow> m_manualRows; // the manual import choices, kept for the whole run
    CListCtrlCl* m_list;
    CMyStatic* m_expiryLine;
    CHyperLinker* m_renewLink;
};
