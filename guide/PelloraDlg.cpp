// The guide's window: opening, page order, the two buttons and the painted frame.
#include "guide/PelloraDlg.h"

#include "certs/ErrorCatalogue.h"
#include "controls/HyperLinker.h"
#include "controls/StaticButton.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "framework/ShellOpen.h"
#include "guide/DownCertifDlg.h"
#include "guide/GuideSkin.h"
#include "guide/GuideStep1Dlg.h"
#include "guide/GuideStep2Dlg.h"
#include "guide/ImportCompleteDlg.h"
#include "guide/ManImportDlg.h"
#include "guide/NoCertifCompleteDlg.h"
#include "guide/StepNoCertifDlg.h"
#include "platform/SystemProbe.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

using namespace framework;

namespace {

constexpr int kWindowIcon = 128;
constexpr int kTitleBand = 196;
constexpr int kEmblem = 195;
constexpr int kBottomBand = 188;
// The footer begins where the page area ends; the buttons, the site link and the painted caption
// and phone are all placed relative to it.
constexpr int kFooterTop = CGuidePage::kTop + CGuidePage::kHeight;
constexpr int kFooterPixels = 12;
constexpr ColorRef kFrame = 0xB5B887;
constexpr const char* kSiteCaption = "官方网站：";
constexpr const char* kPhone = "客服电话：0300-55501234";

// The buttons of each page; nullptr hides one. Page 2's main button shows only once something was found.
struct PageButtons {
    const char* main;
    const char* second;
};
// Indexed by page number minus one, in PageNumber order; ShowPage reads the entry of the page it
// shows.
constexpr std::array<PageButtons, CPelloraDlg::kPageCount> kButtons { {
    { "下一步", nullptr },
    { "确认导入", nullptr },
    { "完成", nullptr },
    { "下一步", nullptr },
    { "确认导入", "没有证书文件" },
    { "下载证书", "没有申请证书" },
    { "完成", nullptr },
} };

} // namespace

CPelloraDlg::CPelloraDlg(const guide::GuideDeployment& deployment)
    : CDialogBase(nullptr, Kind::POPUP)
    , m_deployment(deployment)
{
    setFixedSize(kWidth, kHeight);
    setWindowTitle(ToQt(kTitle));
    setWindowIcon(QIcon(ResourceImage(kWindowIcon)));
    setWindowFlag(Qt::WindowMinimizeButtonHint);

    m_control = certs::CAControl::Create();
    // Without the control installed the version is empty, and a version query that gives no value
    // also leaves it empty.
    m_controlVersion = m_control.IsInstalled() ? m_control.GetVersion().value_or("") : "";
    // The catalogue is written from the native bitness and the deployment's CA site and control
    // package, before any page is built.
    certs::WriteErrorCatalogue(
        platform::NativeBitness(), { m_deployment.caSite, m_deployment.controlPackage });
    // Buttons and pages must exist before ShowPage, which sets m_main and m_second and reads
    // m_search.
    CreateButtons();
    CreatePages();

    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        switch (id) {
        case ID_MAIN:
            OnMainButton();
            break;
        case ID_SECOND:
            OnSecondButton();
            break;
        case ID_MINIMISE:
            showMinimized();
            break;
        case ID_CLOSE:
            EndDialog(IDCANCEL);
            break;
        }
        return LResult { 0 };
    });
    OnMessage(WM_SEARCH_DONE, [this](WParam found, LParam) {
        OnSearchDone(static_cast<std::size_t>(found));
        return LResult { 0 };
    });
    ShowPage(PAGE_WELCOME);
}

CPelloraDlg::~CPelloraDlg() = default;

void CPelloraDlg::CreateButtons()
{
    auto* minimise = new CStaticButton(this, ID_MINIMISE);
    minimise->SetImages(171, 172, 173);
    minimise->setGeometry(kWidth - 59, 3, 27, 22);
    auto* close = new CStaticButton(this, ID_CLOSE);
    close->SetImages(168, 170, 169);
    close->setGeometry(kWidth - 32, 3, 27, 22);

    m_main = guide::MakeTextButton(this, ID_MAIN, guide::ButtonFace::PRIMARY, QString(), 15);
    m_main->setGeometry(kWidth - 20 - 110, kFooterTop + 14, 110, 34);
    m_second = guide::MakeTextButton(this, ID_SECOND, guide::ButtonFace::SECONDARY, QString(), 15);
    // The second button ends 14 pixels left of the 110-pixel main button: its left edge is 606 -
    // 20 - 110 - 14 - 130 = 332.
    m_second->setGeometry(kWidth - 20 - 110 - 14 - 130, kFooterTop + 14, 130, 34);

    const QFont font = FontPx(kFooterPixels);
    const int captionWidth = QFontMetrics(font).horizontalAdvance(ToQt(kSiteCaption));
    // The link's left edge follows the width of the caption paintEvent draws at the same left, so
    // caption and link read as one line.
    auto* site = new CHyperLinker(this, ID_SITE_LINK, ToQt(m_deployment.caSite));
    site->SetTarget(m_deployment.caSite);
    guide::SkinLink(*site);
    site->setFont(font);
    site->setGeometry(
        20 + captionWidth, kFooterTop + 12, QFontMetrics(font).horizontalAdvance(site->Text()) + 4, 20);
}

void CPelloraDlg::CreatePages()
{
    m_welcome = new CGuideStep1Dlg(this);
    // The search, manual and download pages share m_facade, which is built from m_controlPort and
    // m_noCertificates before the constructor body runs.
    m_search = new CGuideStep2Dlg(this, m_facade);
    m_imported = new CImportCompleteDlg(this);
    m_nothingFound = new CStepNoCertifDlg(this);
    m_manual = new CManImportDlg(this, m_facade);
    m_download = new CDownCertifDlg(this, m_client, m_facade);
    m_noCertificate = new CNoCertifCompleteDlg(this, m_deployment.caSite);
}

QWidget* CPelloraDlg::Page(int page) const
{
    // The pointer order must match PageNumber; numbers outside 1 to 7 give nullptr, as does
    // Page(0) before the first ShowPage.
    const std::array<QWidget*, kPageCount> pages { m_welcome, m_search, m_imported, m_nothingFound, m_manual,
        m_download, m_noCertificate };
    return page >= 1 && page <= kPageCount ? pages[static_cast<std::size_t>(page - 1)] : nullptr;
}

void CPelloraDlg::ShowPage(int page)
{
    // An unknown page number changes nothing, not even m_page.
    if (!Page(page))
        return;
    for (int index = 1; index <= kPageCount; ++index)
        Page(index)->setVisible(index == page);
    m_page = page;
    const PageButtons& buttons = kButtons[static_cast<std::size_t>(page - 1)];
    m_main->SetText(ToQt(buttons.main));
    // On the search page the main button stays hidden until the search has ended with at least one
    // set.
    m_main->setVisible(page != PAGE_SEARCH || (m_search->SearchDone() && m_found != 0));
    m_second->SetText(buttons.second ? ToQt(buttons.second) : QString());
    m_second->setVisible(buttons.second != nullptr);
    if (page == PAGE_SEARCH)
        m_search->StartSearch();
}

void CPelloraDlg::OnSearchDone(std::size_t found)
{
    // The count is kept even when another page is showing, because OnMainButton reads m_found
    // later.
    m_found = found;
    if (m_page != PAGE_SEARCH)
        return;
    if (found != 0)
        m_main->show();
    else
        OnMainButton();
}

void CPelloraDlg::OnMainButton()
{
    switch (m_page) {
    case PAGE_WELCOME:
        ShowPage(PAGE_SEARCH);
        break;
    case PAGE_SEARCH:
        // A click before the search has ended does nothing, since m_found is not yet set.
        if (!m_search->SearchDone())
            break;
        if (m_found != 0)
            m_search->ImportChecked();
        ShowPage(m_found != 0 ? PAGE_IMPORTED : PAGE_NOTHING_FOUND);
        break;
    case PAGE_IMPORTED:
        Finish(m_imported->LoginChecked() ? m_deployment.taxSite : std::string());
        break;
    case PAGE_NOTHING_FOUND:
        ShowPage(PAGE_MANUAL);
        break;
    case PAGE_MANUAL:
        // Confirm answers false while the page keeps its message; the page changes only on true.
        if (m_manual->Confirm())
            ShowPage(PAGE_IMPORTED);
        break;
    case PAGE_DOWNLOAD:
        if (m_download->Download())
            ShowPage(PAGE_IMPORTED);
        break;
    case PAGE_NO_CERTIFICATE:
        Finish(m_deployment.caSite);
        break;
    }
}

void CPelloraDlg::OnSecondButton()
{
    // Only pages 5 and 6 have a second button in kButtons, so other pages ignore it.
    if (m_page == PAGE_MANUAL)
        ShowPage(PAGE_DOWNLOAD);
    else if (m_page == PAGE_DOWNLOAD)
        ShowPage(PAGE_NO_CERTIFICATE);
}

void CPelloraDlg::Finish(const std::string& address)
{
    // An empty address ends the dialog without opening anything, as when the login box was
    // cleared.
    if (!address.empty())
        ShellOpen(address);
    EndDialog(IDOK);
}

void CPelloraDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Both bands are stretched to the header and footer heights; the emblem is drawn after them,
    // so it lies over the title band.
    DrawResourceStretched(painter, kTitleBand, QRect(0, 0, kWidth, CGuidePage::kTop));
    DrawResourceStretched(painter, kBottomBand, QRect(0, kFooterTop, kWidth, kHeight - kFooterTop));
    DrawResource(painter, kEmblem, 0, 6);

    painter.setFont(FontPt(10, 600));
    painter.setPen(Qt::white);
    painter.drawText(
        QRect(40, 0, kWidth - 120, CGuidePage::kTop), Qt::AlignLeft | Qt::AlignVCenter, ToQt(kTitle));

    painter.setFont(FontPx(kFooterPixels));
    painter.setPen(ToQColor(guide::kInk));
    painter.drawText(
        QRect(20, kFooterTop + 12, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, ToQt(kSiteCaption));
    painter.drawText(QRect(20, kFooterTop + 34, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, ToQt(kPhone));

    painter.setPen(QPen(ToQColor(kFrame), 1));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel on the right and bottom so the 1-pixel frame falls
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
