// The cloud container: the service check on its worker, and the page it decides shown on the window's thread.
#include "clouddisk/ui/YPNavDlg.h"

#include "certs/CertFacade.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/CloudServiceCheck.h"
#include "clouddisk/ui/CloudHeader.h"
#include "clouddisk/ui/YPFileNavDlg.h"
#include "clouddisk/ui/YPLoginNavDlg.h"
#include "clouddisk/ui/YunpanBuy.h"
#include "config/ParamConfig.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"

#include <QPainter>
#include <QResizeEvent>

#include <memory>

using namespace framework;

namespace {

// The container returned by Instance. It is cleared only by the container it still points to, so
// destroying an older container does not clear a newer one.
CYPNavDlg* g_container = nullptr;

} // namespace

// Builds three pages: purchase, login and the file area. The login pages run on m_cloud, m_store
// and the process-wide login values. The file area's logout leads back to the login page, and all
// three pages start hidden.
CYPNavDlg::CYPNavDlg(QWidget* parent, ParamConfig& config, certs::CertFacade& certificates,
    std::function<void()> returnToSelection)
    : CDialogBase(parent, Kind::CHILD)
    , m_certificates(certificates)
    , m_client(config)
    , m_cloud(config, m_poster, clouddisk::ProcessFileList())
{
    g_container = this;
    cloudui::AddLogo(this, kLogoId);
    m_buy = new CYunpanBuy(this, config.newCertURL, returnToSelection);
    m_login = new CYPLoginNavDlg(this, m_cloud, m_store, clouddisk::ProcessLogin(),
        { .openFileArea = [this] { ShowCloudPage(clouddisk::CLOUD_PAGE_FILES); },
            .leave = returnToSelection });
    m_files = new CYPFileNavDlg(this, config, certificates);
    m_files->SetOnLogout([this] { ShowCloudPage(clouddisk::CLOUD_PAGE_LOGIN); });
    HidePages();
}

CYPNavDlg::~CYPNavDlg()
{
    if (g_container == this)
        g_container = nullptr;
    // The pages' requests use the cloud service: they end before it does.
    delete m_login;
    // The file area is deleted second, and its own destructor stops the engine's workers. Deleting
    // each child removes it from this widget's children, so the base destructor does not delete it
    // again.
    delete m_files;
    delete m_buy;
}

CYPNavDlg* CYPNavDlg::Instance()
{
    return g_container;
}

// Each page fills the whole container. This is redone on every resize and whenever the pages are
// hidden.
void CYPNavDlg::LayPages()
{
    for (QWidget* page :
        { static_cast<QWidget*>(m_buy), static_cast<QWidget*>(m_login), static_cast<QWidget*>(m_files) })
        page->setGeometry(rect());
}

void CYPNavDlg::HidePages()
{
    m_buy->hide();
    m_login->hide();
    m_files->hide();
    LayPages();
}

void CYPNavDlg::resizeEvent(QResizeEvent* event)
{
    CDialogBase::resizeEvent(event);
    LayPages();
}

// When already logged in, only m_page is set, and nothing is shown or hidden. Otherwise the pages
// are hidden so paintEvent's opening text shows, and the service check starts on the worker.
void CYPNavDlg::OpenCloudDisk()
{
    clouddisk::CloudLogin& login = clouddisk::ProcessLogin();
    if (login.loggedIn) {
        m_page = clouddisk::CLOUD_PAGE_FILES;
        return;
    }
    HidePages();
    update();
    // The certificate list belongs to the window's thread: the worker reads a copy.
    auto certificates = std::make_shared<certs::CertList>(m_certificates.List());
    // Each check takes a new number, and its result is shown only if that number is still current.
    // For example, check 3 is running and a logout calls ShowCloudPage, which moves m_check to 4,
    // so check 3's page is dropped.
    const unsigned check = ++m_check;
    m_checking = true;
    m_worker.Run(
        [this, &login, certificates] {
            // The worker builds its own facade over the copied list and never reads the window
            // thread's list.
            const certs::CertFacade copy(nullptr, *certificates);
            return static_cast<int>(clouddisk::CheckCloudService(m_cloud, login,
                static_cast<int>(certificates->Count()), [&copy](int index, std::string& taxId) {
                    certs::Cert cert;
                    // A non-zero result from getCertAt ends that index with false and no tax id.
                    if (copy.getCertAt(index, cert) != 0)
                        return false;
                    taxId = cert.taxId;
                    return true;
                }));
        },
        [this, check](int page) {
            if (check == m_check)
                ShowCloudPage(page);
        });
}

void CYPNavDlg::ShowCloudPage(int page)
{
    // Any page number outside the purchase to files range falls back to the login page.
    if (page < clouddisk::CLOUD_PAGE_BUY || page > clouddisk::CLOUD_PAGE_FILES)
        page = clouddisk::CLOUD_PAGE_LOGIN;
    m_page = page;
    ++m_check; // a service check still running no longer decides
    m_checking = false;
    // The switch shows only the chosen page. For the login page, Enter puts the login area on its
    // first page before it is shown, and the file area is prepared before it is shown.
    HidePages();
    switch (page) {
    case clouddisk::CLOUD_PAGE_BUY:
        m_buy->show();
        break;
    case clouddisk::CLOUD_PAGE_LOGIN:
        m_login->Enter();
        m_login->show();
        break;
    case clouddisk::CLOUD_PAGE_FILES:
        m_files->PrepareFileArea();
        m_files->show();
        break;
    }
}

// Shown while every page is hidden, for example during a service check: the header, image 327 and
// the "opening" text on one line.
void CYPNavDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    cloudui::PaintHeader(painter, *this);
    DrawResource(painter, 327, 290, 140);
    painter.setFont(FontPt(12, 600));
    painter.setPen(ToQColor(0xD2C46C));
    painter.drawText(QRect(QPoint(302, 225), QPoint(501, 374)),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt("正在打开云盘，请稍后..."));
}
