// The cloud disk container (view 2 of the value-added services page): buy, login or file pages.
#pragma once

#include "clouddisk/CloudService.h"
#include "clouddisk/ServiceClientPoster.h"
#include "clouddisk/ui/RequestWorker.h"
#include "clouddisk/ui/SysInfoLoginStore.h"
#include "framework/DialogBase.h"
#include "net/ServiceClient.h"

#include <functional>

namespace certs {
class CertFacade;
}
class CYunpanBuy;
class CYPLoginNavDlg;
class CYPFileNavDlg;
struct ParamConfig;

class CYPNavDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 268;
    static constexpr int kLogoId = 1128;

    // `config` and `certificates` must outlive the container; `returnToSelection` brings the value-added
    // services page back to its selection view.
    CYPNavDlg(QWidget* parent, ParamConfig& config, certs::CertFacade& certificates,
        std::function<void()> returnToSelection);
    ~CYPNavDlg() override;

    // The container of the process while it exists; the login and file pages switch pages through it.
    static CYPNavDlg* Instance();

    // Each time the view is shown: the file pages as they were when logged in, else the service check.
    void OpenCloudDisk();
    // 1 the buy page, 2 the login pages (another number counts as 2), 3 the file pages.
    void ShowCloudPage(int page);
    int CurrentPage() const { return m_page; }
    // A service check that has not shown its page yet.
    bool Checking() const { return m_checking; }

    CYunpanBuy* BuyPage() const { return m_buy; }
    CYPLoginNavDlg* LoginPages() const { return m_login; }
    CYPFileNavDlg* FilePages() const { return m_files; }
    clouddisk::CloudService& Cloud() { return m_cloud; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void HidePages();
    void LayPages();

    certs::CertFacade& m_certificates;
    net::ServiceClient m_client;
    clouddisk::ServiceClientPoster m_poster { m_client };
    clouddisk::CloudService m_cloud;
    cloudui::SysInfoLoginStore m_store;
    cloudui::RequestWorker m_worker { Handle() };
    unsigned m_check = 0; // the service check whose page is awaited
    bool m_checking = false;
    int m_page = 1;
    CYunpanBuy* m_buy = nullptr;
    CYPLoginNavDlg* m_login = nullptr;
    CYPFileNavDlg* m_files = nullptr;
};
