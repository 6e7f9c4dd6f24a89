// Start-up window and its worker; the worker asks its question through the message box on the UI thread.
#include "shell/StartUpDlg.h"

#include "controls/TipDlg.h"
#include "envcheck/SysInfo.h"
#include "framework/Colour.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "shell/AppVersion.h"
#include "shell/DeviceIdentity.h"
#include "shell/StartupCheck.h"
#include "shell/UpdateQuestion.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr framework::ColorRef kBackground = 0xECDAB5;

// The update question is put to the user in a parentless CTipDlg, and its answer is passed back to
// CStartupCheck.
class CTipQuestion : public IUpdateQuestion {
public:
    int Ask(const TipContent& content) override { return CTipDlg::Ask(nullptr, content); }
};

} // namespace

CStartUpDlg::CStartUpDlg(ParamConfig& config)
    : CDialogBase(nullptr, Kind::POPUP)
    , m_config(config)
    , m_version(ProgramVersionText())
{
    setFixedSize(kWidth, kHeight);
    // The window is centred on the primary screen; when there is none it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    setWindowTitle(framework::ToQt(CTipDlg::kWindowTitle));
    // The identity is computed on the UI thread before the worker starts, and the worker only
    // reads it.
    m_deviceId = DeviceId(CSysInfo());
    // The worker's completion message is handled on the UI thread; joining first ensures the
    // thread has finished and m_result is final before EndDialog uses it.
    OnMessage(framework::WM_SKINBUTTON_CLICK, [this](framework::WParam, framework::LParam) {
        if (m_thread.joinable())
            m_thread.join();
        EndDialog(m_result);
        return framework::LResult { 0 };
    });
}

CStartUpDlg::~CStartUpDlg()
{
    // A window destroyed while the worker still runs waits for it here, because the worker uses
    // this object's members.
    if (m_thread.joinable())
        m_thread.join();
}

void CStartUpDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    // A repeated show before the join starts no second worker.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { StartupCheckThread(); });
}

void CStartUpDlg::StartupCheckThread()
{
    CTipQuestion question;
    CStartupCheck check(m_config, question);
    m_result = check.Run(m_deviceId, m_version);
    // The result is stored before the message is posted, so the handler never reads an earlier
    // value.
    Handle().PostMessage(framework::WM_SKINBUTTON_CLICK, 0, 0);
}

void CStartUpDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), framework::ToQColor(kBackground));
    framework::DrawResource(painter, kPicture, 0, 0);
}
