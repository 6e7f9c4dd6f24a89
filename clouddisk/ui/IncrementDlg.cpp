// The value-added services page: three views over its whole client area, one shown at a time.
#include "clouddisk/ui/IncrementDlg.h"

#include "clouddisk/ui/IncrementSelDlg.h"
#include "clouddisk/ui/YPNavDlg.h"
#include "voucher/ui/PrintDlg.h"

#include <QResizeEvent>

namespace {

// The page returned by Instance(). It is cleared only by the destructor of the page it points to,
// so destroying an older page leaves a newer one registered.
CIncrementDlg* g_page = nullptr;

} // namespace

CIncrementDlg::CIncrementDlg(QWidget* parent, ParamConfig& config, certs::CertFacade& certificates,
    std::function<void(int page)> showMainPage)
    : CDialogBase(parent, Kind::CHILD)
    , m_showMainPage(std::move(showMainPage))
{
    // All three views exist before the first ShowView, which hides and shows each of them without
    // null checks.
    m_vouchers = new CPrintDlg(this);
    m_selection = new CIncrementSelDlg(this, [this](int view) { ShowView(view); });
    m_cloud = new CYPNavDlg(this, config, certificates, [this] { ReturnToSelection(); });
    g_page = this;
    ShowView(VIEW_SELECTION);
}

CIncrementDlg::~CIncrementDlg()
{
    if (g_page == this)
        g_page = nullptr;
}

CIncrementDlg* CIncrementDlg::Instance()
{
    return g_page;
}

void CIncrementDlg::LayViews()
{
    // Each view covers the page's whole client rect, so whichever view is shown fills the page.
    for (QWidget* view : { static_cast<QWidget*>(m_selection), static_cast<QWidget*>(m_vouchers),
             static_cast<QWidget*>(m_cloud) })
        view->setGeometry(rect());
}

void CIncrementDlg::resizeEvent(QResizeEvent* event)
{
    CDialogBase::resizeEvent(event);
    LayViews();
}

void CIncrementDlg::ShowView(int view)
{
    // Hiding all three first keeps at most one view visible, which CurrentView relies on.
    m_selection->hide();
    m_vouchers->hide();
    m_cloud->hide();
    LayViews();
    switch (view) {
    case VIEW_SELECTION:
        m_selection->show();
        break;
    case VIEW_VOUCHERS:
        m_vouchers->show();
        break;
    case VIEW_CLOUD:
        m_cloud->show();
        // The cloud view is asked to open the disk every time it is shown, not only the first
        // time.
        m_cloud->OpenCloudDisk();
        break;
    }
    for (QWidget* shown : { static_cast<QWidget*>(m_selection), static_cast<QWidget*>(m_vouchers),
             static_cast<QWidget*>(m_cloud) })
        shown->update();
}

void CIncrementDlg::ShowSelectionView()
{
    ShowView(VIEW_SELECTION);
}

void CIncrementDlg::ReturnToSelection()
{
    // With a main-window callback the page goes back through main page 3; without one it shows its
    // own selection directly.
    if (m_showMainPage)
        m_showMainPage(3);
    else
        ShowSelectionView();
}

int CIncrementDlg::CurrentView() const
{
    // isVisibleTo(this) answers even while the page itself is hidden, so the current view is known
    // before the page is on screen.
    if (m_selection->isVisibleTo(this))
        return VIEW_SELECTION;
    if (m_vouchers->isVisibleTo(this))
        return VIEW_VOUCHERS;
    if (m_cloud->isVisibleTo(this))
        return VIEW_CLOUD;
    return -1;
}
