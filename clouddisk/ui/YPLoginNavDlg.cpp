// The login area: the band with the description, the back button, the six pages and their requests.
#include "clouddisk/ui/YPLoginNavDlg.h"

#include "clouddisk/ui/CloudHeader.h"
#include "clouddisk/ui/YPGetPassMailDlg.h"
#include "clouddisk/ui/YPGetPassPhoneDlg.h"
#include "clouddisk/ui/YPGetPassSucDlg.h"
#include "clouddisk/ui/YPLoginMailDlg.h"
#include "clouddisk/ui/YPLoginPassDlg.h"
#include "clouddisk/ui/YPLoginPhoneDlg.h"
#include "controls/StaticButton.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"

#include <QPainter>

#include <ctime>

using namespace framework;

// m_worker and m_now are declared before m_area, so both exist when the area is built. The area's
// clock lambda reads m_now on every call, so a later SetClock still takes effect.
CYPLoginNavDlg::CYPLoginNavDlg(QWidget* parent, clouddisk::LoginService& service,
    clouddisk::LoginStore& store, clouddisk::CloudLogin& login, Exits exits)
    : CDialogBase(parent, Kind::CHILD)
    , m_exits(std::move(exits))
    , m_now([] { return static_cast<std::int64_t>(std::time(nullptr)); })
    , m_area(
          login, store, service, [this] { return m_now(); }, Hooks())
{
    cloudui::AddLogo(this, kLogoId);
    auto* back = new CStaticButton(this, kBackId);
    back->SetMode(CStaticButton::MODE_CENTRED);
    back->SetBackgroundColour(0xF9F9F9);
    back->SetImages(283, 282, 282);
    back->setGeometry(650, 22, 100, 28);
    // These are the six pages, numbered 4 to 9 in this order. All of them start hidden until
    // Refresh shows the current one.
    m_pages = { new CYPLoginPhoneDlg(this, m_area), new CYPLoginPassDlg(this, m_area),
        new CYPLoginMailDlg(this, m_area), new CYPGetPassPhoneDlg(this, m_area),
        new CYPGetPassMailDlg(this, m_area), new CYPGetPassSucDlg(this, m_area) };
    for (CLoginPageDlg* page : m_pages)
        page->hide();
    // Only the back button is handled here; it steps the area back one page.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        if (id == kBackId)
            m_area.Back();
        return LResult { 0 };
    });
}

// Connects the area to this dialog. Requests run on m_worker. Either exit may be empty, so each is
// checked before it is called. Timers run on this window, and every change refreshes the pages.
clouddisk::LoginArea::Hooks CYPLoginNavDlg::Hooks()
{
    clouddisk::LoginArea::Hooks hooks;
    hooks.run = [this](std::function<int()> request, std::function<void(int)> done) {
        m_worker.Run(std::move(request), std::move(done));
    };
    hooks.openFileArea = [this] {
        if (m_exits.openFileArea)
            m_exits.openFileArea();
    };
    hooks.leave = [this] {
        if (m_exits.leave)
            m_exits.leave();
    };
    hooks.setTimer = [this](int id, int milliseconds) { SetTimer(id, milliseconds); };
    hooks.killTimer = [this](int id) { KillTimer(id); };
    hooks.changed = [this] { Refresh(); };
    return hooks;
}

void CYPLoginNavDlg::Enter()
{
    m_area.Enter();
}

void CYPLoginNavDlg::ShowLoginPage(int page, bool remember)
{
    m_area.ShowLoginPage(page, remember);
}

// A linear search over the six pages by number. Any number outside 4 to 9 gives null.
CLoginPageDlg* CYPLoginNavDlg::PageDialog(int page) const
{
    for (CLoginPageDlg* dialog : m_pages) {
        if (dialog->Number() == page)
            return dialog;
    }
    return nullptr;
}

void CYPLoginNavDlg::OnTimer(int id)
{
    m_area.OnTimer(id);
}

// Every page is laid out at (387, 95) and refreshed, and only the page whose number matches
// CurrentPage is made visible. If no page matches, all of them stay hidden.
void CYPLoginNavDlg::Refresh()
{
    const int current = m_area.CurrentPage();
    for (CLoginPageDlg* page : m_pages) {
        page->setGeometry(387, 95, CLoginPageDlg::kWidth, CLoginPageDlg::kHeight);
        page->Refresh();
        page->setVisible(page->Number() == current);
    }
}

// Draws the header and the light background below it, with image 284 above the description and
// image 326 below it. The description wraps inside the box from (40, 150) to (349, 339).
void CYPLoginNavDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    cloudui::PaintHeader(painter, *this);
    painter.fillRect(QRect(0, cloudui::kHeaderHeight + 1, width(), height()), ToQColor(RgbHex(0xFEFEFE)));
    DrawResource(painter, 284, 40, 95);
    painter.setFont(FontPt(10.5, 500));
    painter.setPen(ToQColor(RgbHex(0xAAAAAA)));
    painter.drawText(QRect(QPoint(40, 150), QPoint(349, 339)),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQt(cloudui::kDiskDescription));
    DrawResource(painter, 326, 55, 340);
}
