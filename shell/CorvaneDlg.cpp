// Main window: start-up order, pages, tray, key notifications and the exit.
#include "shell/CorvaneDlg.h"

#include "certs/ui/CertifInfoDlg.h"
#include "clouddisk/ui/IncrementDlg.h"
#include "config/Log.h"
#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "envcheck/SysInfo.h"
#include "envcheck/ui/EnvCheckDlg.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "platform/DebugOutput.h"
#include "shell/AboutDlg.h"
#include "shell/AppVersion.h"
#include "shell/ServerCenterDlg.h"
#include "shell/ShellServices.h"
#include "shell/StartPage.h"
#include "shell/StartUpDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEventLoop>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

using namespace framework;

namespace {

// paintEvent draws the outer colour as the one-pixel edge and the inner colour one pixel inside
// it.
constexpr ColorRef kOuterFrame = 0xB1B480;
constexpr ColorRef kInnerFrame = 0xE59903;
constexpr ColorRef kFooterColour = RgbHex(0x666666);
constexpr int kBackground = 174;
constexpr int kTitleDecoration = 179;
constexpr int kBottomBand = 188;
constexpr const char* kTrayTip = "证书助手";
constexpr const char* kFooter
    = "官方网站: www.norvale-velmora.cn    客服电话: 400-860-0000    微信公众号: NorvaleVelmoraCA";

// Gives the page's command id, the image ids for the normal, hover, pressed and selected states,
// and the button's x and width in the row drawn at y 22 with height 83.
struct PageButton {
    int id;
    int normal, over, pressed, selected;
    int x, width;
};

// In page order; on screen the vouchers button stands before the service centre.
constexpr std::array<PageButton, 4> kPageButtons { {
    { CCorvaneDlg::ID_PAGE_ENVCHECK, 175, 177, 176, 178, 15, 90 },
    { CCorvaneDlg::ID_PAGE_CERTIFICATES, 180, 183, 182, 181, 105, 90 },
    { CCorvaneDlg::ID_PAGE_SERVICE, 184, 187, 186, 185, 283, 90 },
    { CCorvaneDlg::ID_PAGE_VOUCHERS, 278, 279, 279, 279, 195, 88 },
} };

// Set by FinishInitialisation and cleared only by the window it points to, so MainWindow() returns
// null before initialisation and after destruction.
CCorvaneDlg* g_mainWindow = nullptr;

} // namespace

// The constructor only installs message handlers; the pages, buttons and tray icon are created in
// FinishInitialisation. Close only hides the window. Any other skin-button id is looked up in
// kPageButtons, and an unknown id changes nothing.
CCorvaneDlg::CCorvaneDlg(ParamConfig& config, CShellServices& services, std::vector<std::string> arguments)
    : CDialogBase(nullptr, Kind::POPUP)
    , m_config(config)
    , m_services(services)
    , m_arguments(std::move(arguments))
{
    setFixedSize(kWidth, kHeight);
    move(0, 0);
    setWindowTitle(ToQt(kWindowTitle));
    setWindowIcon(QIcon(ResourceImage(kWindowIcon)));
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        switch (id) {
        case ID_CLOSE:
            hide();
            break;
        case ID_MINIMISE:
            showMinimized();
            break;
        default:
            // The lookup is by id, not by position on screen. For example, ID_PAGE_VOUCHERS maps
            // to page 3 even though its button sits at x 195, between the certificates and service
            // buttons.
            for (int page = 0; page < static_cast<int>(kPageButtons.size()); ++page) {
                if (kPageButtons[page].id == id)
                    ShowPage(page);
            }
        }
        return LResult { 0 };
    });
    OnMessage(WM_TRAY_CALLBACK, [this](WParam, LParam mouse) {
        OnTrayCallback(static_cast<long>(mouse));
        return LResult { 0 };
    });
    OnMessage(WM_USBKEY_NOTIFY, [this](WParam, LParam event) {
        OnKeyNotify(static_cast<long>(event));
        return LResult { 0 };
    });
}

// Unregistering first stops events from other processes from being posted to a window that is
// being destroyed.
CCorvaneDlg::~CCorvaneDlg()
{
    m_registration.Unregister();
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

CCorvaneDlg* CCorvaneDlg::MainWindow()
{
    return g_mainWindow;
}

// The callback captures the handle by value and only posts a closure, so OnWindowEvent runs from
// the dialog's own queue rather than inside the registration callback.
bool CCorvaneDlg::RegisterWindow()
{
    const DialogHandle handle = Handle();
    return m_registration.Register(
        kWindowClass, kWindowTitle, [this, handle](const platform::WindowEvent& event) {
            handle.PostClosure([this, event] { OnWindowEvent(event); });
        });
}

bool CCorvaneDlg::Initialise()
{
    m_version = ProgramVersionText();
    WriteLog(("版本" + m_version + "启动").c_str());
    // The start-up dialog runs modally before anything else starts; a result of 1 stops
    // initialisation.
    CStartUpDlg startUp(m_config);
    startUp.DoModal();
    // The installer replaces the program: nothing else starts (no key watcher, no tray icon).
    if (startUp.Result() == 1)
        return false;
    FinishInitialisation(StartPageOf(m_arguments));
    return true;
}

// Does the same as Initialise but without the start-up dialog and the start log line.
void CCorvaneDlg::InitialiseWithoutStartupCheck()
{
    m_version = ProgramVersionText();
    FinishInitialisation(StartPageOf(m_arguments));
}

// The order of these steps matters. The tray icon exists before CreatePages, so the certificate
// page's notice callback can use it. CreateButtons runs before ShowPage, which dereferences every
// entry of m_pageButtons.
void CCorvaneDlg::FinishInitialisation(int startPage)
{
    m_services.StartKeyWatcher();
    m_visible = true;
    g_mainWindow = this;
    m_services.CreateControl();
    m_services.WriteErrorCatalogue();
    m_services.ListFileCertificates();
    m_services.ReadKeyCertificates();
    m_services.MakeCertificateFolders();
    m_tray = new QSystemTrayIcon(QIcon(ResourceImage(kTrayIconId)), this);
    m_tray->setToolTip(ToQt(kTrayTip));
    // Tray clicks are turned into posted WM_TRAY_CALLBACK messages: a single click becomes
    // left-down and the context request becomes right-down. Other activation reasons, such as a
    // double click, are ignored.
    QObject::connect(
        m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                PostMessage(WM_TRAY_CALLBACK, kTrayIconId, kLeftButtonDown);
            else if (reason == QSystemTrayIcon::Context)
                PostMessage(WM_TRAY_CALLBACK, kTrayIconId, kRightButtonDown);
        });
    m_tray->show();
    m_services.OpenTransferDatabase();
    CreatePages();
    CreateButtons();
    m_services.StartEnvironmentCheck();
    ShowPage(startPage);
    setWindowTitle(ToQt(kWindowTitle));
}

// Runs its own loop and keeps a pointer to it so done() can end it; the return value is the result
// that done() recorded.
int CCorvaneDlg::Run()
{
    show();
    QEventLoop loop;
    m_runLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_runLoop = nullptr;
    return result();
}

// Without an active Run loop, only the base class handles the result.
void CCorvaneDlg::done(int result)
{
    CDialogBase::done(result);
    if (m_runLoop)
        m_runLoop->exit(result);
}

void CCorvaneDlg::CreatePages()
{
    // The environment page runs the check started now and the certificate page gives the expiry notices of
    // the start: both are made at once. The other two are made when first shown.
    MakePage(0);
    MakePage(1);
}

// Calling it again is harmless: an existing page is returned unchanged, and an index outside 0 to
// 3 returns null. A new page is placed 2 px in from each side, from y 105 down to 30 px above the
// bottom edge.
QWidget* CCorvaneDlg::MakePage(int page)
{
    if (QWidget* made = Page(page))
        return made;
    switch (page) {
    case 0:
        m_envCheck = new CEnvCheckDlg(this, m_config, m_services);
        m_services.SetEnvironmentPage(m_envCheck);
        break;
    case 1:
        m_certificates = new CCertifInfoDlg(this, m_services.Certificates(), m_config);
        // The certificate page gets two callbacks: one switches pages, the other shows a tray
        // balloon, which it skips when there is no tray icon.
        m_certificates->Connect({ [this](int shown) { ShowPage(shown); },
            [this](const std::string& title, const std::string& text) {
                if (m_tray)
                    m_tray->showMessage(ToQt(title), ToQt(text));
            } });
        m_services.SetCertificatePage(m_certificates);
        break;
    case 2:
        m_serviceCentre = new CServerCenterDlg(this, m_config);
        break;
    case 3:
        m_increment = new CIncrementDlg(
            this, m_config, m_services.Certificates(), [this](int shown) { ShowPage(shown); });
        break;
    default:
        return nullptr;
    }
    QWidget* made = Page(page);
    made->setGeometry(2, 105, width() - 4, height() - 135);
    return made;
}

void CCorvaneDlg::CreateButtons()
{
    // Minimise and close are 27x22 each, placed 59 px and 32 px from the right edge.
    auto* minimise = new CStaticButton(this, ID_MINIMISE);
    minimise->SetImages(171, 172, 173);
    minimise->setGeometry(width() - 59, 3, 27, 22);
    auto* close = new CStaticButton(this, ID_CLOSE);
    close->SetImages(168, 170, 169);
    close->setGeometry(width() - 32, 3, 27, 22);
    // Index n of m_pageButtons belongs to page n, in the same order as kPageButtons.
    for (std::size_t index = 0; index < kPageButtons.size(); ++index) {
        const PageButton& spec = kPageButtons[index];
        m_pageButtons[index] = new CStaticButton(this, spec.id);
        m_pageButtons[index]->setGeometry(spec.x, 22, spec.width, 83);
    }
}

QWidget* CCorvaneDlg::Page(int page) const
{
    switch (page) {
    case 0:
        return m_envCheck;
    case 1:
        return m_certificates;
    case 2:
        return m_serviceCentre;
    case 3:
        return m_increment;
    default:
        return nullptr;
    }
}

// The page is created if needed; then every existing page is hidden and each button's normal image
// is reset, using the selected image for the shown page. A page outside 0 to 3 leaves everything
// as it was.
void CCorvaneDlg::ShowPage(int page)
{
    QWidget* shown = MakePage(page);
    if (!shown)
        return;
    // The fixed 4 matches the number of entries in kPageButtons and m_pageButtons.
    for (int index = 0; index < 4; ++index) {
        if (QWidget* other = Page(index))
            other->hide();
        const PageButton& spec = kPageButtons[index];
        m_pageButtons[index]->SetImages(index == page ? spec.selected : spec.normal, spec.over, spec.pressed);
    }
    m_page = page;
    // The vouchers page goes back to its selection view every time it is shown.
    if (page == 3)
        m_increment->ShowSelectionView();
    shown->show();
    // repaint() draws the new button images immediately instead of waiting for a later update.
    for (CStaticButton* button : m_pageButtons)
        button->repaint();
}

void CCorvaneDlg::ShowAndRaise()
{
    m_visible = true;
    showNormal();
    raise();
}

void CCorvaneDlg::OnTrayCallback(long mouseMessage)
{
    // A left click toggles between hidden and shown, and m_visible follows the change.
    if (mouseMessage == kLeftButtonDown) {
        if (isVisible()) {
            hide();
            m_visible = false;
        } else {
            ShowAndRaise();
        }
    } else if (mouseMessage == kRightButtonDown) {
        ShowTrayMenu();
    }
}

void CCorvaneDlg::ShowTrayMenu()
{
    // The menu is rebuilt on every right click and the previous one deleted, so at most one exists
    // at a time.
    delete m_trayMenu;
    m_trayMenu = new QMenu(this);
    const std::pair<int, const char*> items[] = {
        { ID_TRAY_SHOW, "显示主窗口" },
        { ID_TRAY_ENVCHECK, "环境检测" },
        { ID_TRAY_RUN_AT_LOGON, "开机自启动" },
        { ID_TRAY_EXIT, "退出" },
    };
    for (const auto& [command, text] : items) {
        QAction* action = m_trayMenu->addAction(ToQt(text));
        action->setData(command);
        QObject::connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        if (command == ID_TRAY_RUN_AT_LOGON) {
            action->setCheckable(true);
            // The item is checked only when IsRunAtLogon() returns 1.
            action->setChecked(CSysInfo().IsRunAtLogon() == 1);
        }
    }
    activateWindow();
    const QPoint cursor = QCursor::pos();
    // The menu is opened to the left of the cursor, with its width measured from sizeHint.
    m_trayMenu->popup(QPoint(cursor.x() - m_trayMenu->sizeHint().width(), cursor.y()));
}

void CCorvaneDlg::OnCommand(int command)
{
    switch (command) {
    case ID_TRAY_SHOW:
        ShowAndRaise();
        break;
    case ID_TRAY_ENVCHECK:
        m_visible = true;
        showNormal();
        ShowPage(0);
        m_services.StartEnvironmentCheck();
        break;
    // Sets the opposite of the current state: a current value of 1 turns start at logon off, and
    // any other value turns it on.
    case ID_TRAY_RUN_AT_LOGON: {
        const CSysInfo sysInfo;
        sysInfo.SetRunAtLogon(sysInfo.IsRunAtLogon() != 1);
        break;
    }
    // Certificate windows are ended and the tray icon hidden before the dialog is ended with 0.
    case ID_TRAY_EXIT:
        m_services.EndCertificateWindows();
        if (m_tray)
            m_tray->hide();
        EndDialog(0);
        break;
    case CAboutDlg::kCommand:
        CAboutDlg(this).DoModal();
        break;
    }
}

void CCorvaneDlg::OnKeyNotify(long event)
{
    // The start-up window and the message box carry the main window's title: a key message they get is lost.
    QWidget* modal = QApplication::activeModalWidget();
    if (dynamic_cast<CStartUpDlg*>(modal) || dynamic_cast<CTipDlg*>(modal))
        return;
    // 0 means a key was inserted and 1 that it was removed; any other value is ignored.
    if (event != 0 && event != 1)
        return;
    WriteLog(event == 0 ? "USBKey In\n" : "USBKey Out\n");
    m_services.RefreshCertificatePage();
    // After the certificate page has been refreshed, it is brought to the front.
    ShowPage(1);
}

void CCorvaneDlg::OnWindowEvent(const platform::WindowEvent& event)
{
    switch (event.kind) {
    case platform::WindowEvent::Kind::Message:
        // Other processes may send only what the programs define for each other: the key watcher's notice.
        if (event.message != WM_USBKEY_NOTIFY) {
            platform::DebugOutput("Corvane: ignored window message " + std::to_string(event.message)
                + " from another process\n");
            break;
        }
        WindowProc(event.message, static_cast<WParam>(event.wParam), static_cast<LParam>(event.lParam));
        break;
    case platform::WindowEvent::Kind::Show:
        // Hide and minimise map directly; every other show command restores the window and marks
        // it visible.
        if (event.showCommand == platform::kShowHide) {
            hide();
        } else if (event.showCommand == platform::kShowMinimized) {
            showMinimized();
        } else {
            m_visible = true;
            showNormal();
        }
        break;
    case platform::WindowEvent::Kind::Foreground:
        BringToForeground();
        break;
    }
}

void CCorvaneDlg::OnCloseRequest()
{
    // The system's close hides the window and removes the tray icon; the process keeps running.
    if (m_tray)
        m_tray->hide();
    hide();
}

void CCorvaneDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu systemMenu(this);
    QAction* about = systemMenu.addAction(ToQt(CAboutDlg::kMenuText));
    // exec() blocks until the menu closes, and only picking the About item opens the About box.
    if (systemMenu.exec(event->globalPos()) == about)
        OnCommand(CAboutDlg::kCommand);
}

// The background is painted first, then the title decoration at (560, 32), then the bottom band
// stretched to the full width at the bottom edge. The frames, the title with the version, and the
// footer at y 565 are drawn over these.
void CCorvaneDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, Qt::white);
    DrawResource(painter, kBackground, 0, 0);
    DrawResource(painter, kTitleDecoration, 560, 32);
    const QPixmap bottom = ResourceImage(kBottomBand);
    if (!bottom.isNull())
        painter.drawPixmap(
            QRect(0, client.height() - bottom.height(), client.width(), bottom.height()), bottom);
    painter.setBrush(Qt::NoBrush);
    // A pen width of 0 gives a one-pixel line. Shrinking the rectangle by one pixel keeps the
    // outline inside the client area.
    painter.setPen(QPen(ToQColor(kOuterFrame), 0));
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(ToQColor(kInnerFrame), 1));
    painter.drawRect(client.adjusted(1, 1, -2, -2));
    painter.setFont(FontPt(9));
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 4, client.width() - 80, 18), Qt::AlignLeft | Qt::AlignTop,
        ToQt(std::string(kWindowTitle) + m_version));
    painter.setPen(ToQColor(kFooterColour));
    painter.drawText(QRect(10, 565, client.width() - 20, 18), Qt::AlignLeft | Qt::AlignTop, ToQt(kFooter));
    // The first-paint callback is posted only once, on the first paint, rather than called from
    // inside paintEvent.
    if (!m_painted) {
        m_painted = true;
        if (m_onFirstPaint)
            PostClosure(m_onFirstPaint);
    }
}
