// The dialog base: messages as events, modal runs, timers, keys and moving by the surface.
#include "framework/DialogBase.h"

#include "framework/ControlId.h"
#include "framework/UiThread.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

using namespace framework;

namespace {

// One event type is registered for the whole program, so posted messages and closures cannot clash
// with Qt's own types, and event() picks them out by this type alone.
const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// A posted message or closure, delivered to the dialog on the UI thread.
class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned message, WParam wParam, LParam lParam)
        : QEvent(kMessageEvent)
        , message(message)
        , wParam(wParam)
        , lParam(lParam)
    {
    }
    explicit MessageEvent(std::function<void()> work)
        : QEvent(kMessageEvent)
        , work(std::move(work))
    {
    }
    unsigned message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    // When work is set, event() runs it and ignores the three message fields; otherwise the
    // message goes through WindowProc.
    std::function<void()> work;
};

const CDialogBase* OwnerDialog(const QWidget* widget)
{
    // The walk starts at the parent, so a dialog asked about itself gets its enclosing dialog, and
    // a control inside a page gets the page rather than the outer dialog.
    for (const QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget()) {
        if (auto* dialog = dynamic_cast<const CDialogBase*>(at))
            return dialog;
    }
    return nullptr;
}

} // namespace

CDialogBase::CDialogBase(QWidget* parent, Kind kind)
    : QDialog(parent, kind == Kind::CHILD ? Qt::Widget : Qt::Dialog | Qt::FramelessWindowHint)
    , m_link(std::make_shared<DialogLink>())
    , m_moveByDrag(kind == Kind::POPUP)
{
    // Handles made by Handle() share this link, so they reach the dialog only while this pointer
    // is set.
    m_link->dialog = this;
    // QDialog makes itself a window when it is given no window type; a page stays inside its parent.
    if (kind == Kind::CHILD)
        setWindowFlags(Qt::Widget);
}

CDialogBase::~CDialogBase()
{
    // The pointer is cleared under the lock a handle holds while posting, so a concurrent post
    // either finishes first or finds null and posts nothing.
    std::lock_guard guard(m_link->lock);
    m_link->dialog = nullptr;
}

QWidget* CDialogBase::GetDlgItem(int id) const
{
    // findChildren also returns controls of nested pages; the owner test below skips them, and
    // with duplicate ids the first in Qt's order wins.
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        // ControlId gives 0 for a widget without an id, so asking for id 0 can return any
        // unnumbered child.
        if (ControlId(child) == id && OwnerDialog(child) == this)
            return child;
    }
    return nullptr;
}

void CDialogBase::MoveItem(int id, int x, int y, int width, int height) const
{
    if (QWidget* item = GetDlgItem(id))
        item->setGeometry(x, y, width, height);
}

void CDialogBase::ShowItem(int id, bool visible) const
{
    if (QWidget* item = GetDlgItem(id))
        item->setVisible(visible);
}

void CDialogBase::EnableItem(int id, bool enabled) const
{
    if (QWidget* item = GetDlgItem(id))
        item->setEnabled(enabled);
}

void CDialogBase::OnMessage(unsigned message, Handler handler)
{
    // Registering the same message again replaces the earlier handler.
    m_handlers[message] = std::move(handler);
}

LResult CDialogBase::SendMessage(unsigned message, WParam wParam, LParam lParam)
{
    LResult result = 0;
    // The lambda writes the result by reference, and it is read after RunOnUi returns.
    RunOnUi([&] { result = WindowProc(message, wParam, lParam); });
    return result;
}

void CDialogBase::PostMessage(unsigned message, WParam wParam, LParam lParam)
{
    QCoreApplication::postEvent(this, new MessageEvent(message, wParam, lParam));
}

void CDialogBase::PostClosure(std::function<void()> work)
{
    QCoreApplication::postEvent(this, new MessageEvent(std::move(work)));
}

LResult CDialogBase::SendToOwner(const QWidget* control, unsigned message, WParam wParam, LParam lParam)
{
    auto* owner = const_cast<CDialogBase*>(OwnerDialog(control));
    return owner ? owner->SendMessage(message, wParam, lParam) : 0;
}

LResult CDialogBase::WindowProc(unsigned message, WParam wParam, LParam lParam)
{
    auto found = m_handlers.find(message);
    // A message with no handler yields 0.
    return found == m_handlers.end() ? 0 : found->second(wParam, lParam);
}

int CDialogBase::DoModal()
{
    // The flag is cleared so that a close request during this run goes to OnCloseRequest again.
    m_ending = false;
    return exec();
}

void CDialogBase::EndDialog(int result)
{
    // Set before done(), so a close that arrives while the dialog ends is accepted by closeEvent
    // rather than routed back to OnCloseRequest.
    m_ending = true;
    done(result);
}

void CDialogBase::SetTimer(int id, int milliseconds)
{
    // The reference creates an empty slot for a new id, so each id gets one timer; calling again
    // with the same id restarts it with the new interval.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(milliseconds);
}

void CDialogBase::KillTimer(int id)
{
    auto found = m_timers.find(id);
    // The timer is stopped but kept for a later SetTimer; an unknown id is ignored.
    if (found != m_timers.end())
        found->second->stop();
}

void CDialogBase::OnTimer(int) { }

void CDialogBase::OnCloseRequest()
{
    EndDialog(IDCANCEL);
}

void CDialogBase::BringToForeground()
{
    show();
    raise();
    activateWindow();
}

bool CDialogBase::event(QEvent* event)
{
    if (event->type() == kMessageEvent) {
        auto* posted = static_cast<MessageEvent*>(event);
        if (posted->work)
            posted->work();
        else
            WindowProc(posted->message, posted->wParam, posted->lParam);
        // Returning true marks the posted event handled, so QDialog never sees this type.
        return true;
    }
    return QDialog::event(event);
}

void CDialogBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnEnterKey();
        return;
    case Qt::Key_Escape:
        OnEscapeKey();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CDialogBase::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    // Ignoring keeps the window open; OnCloseRequest decides, and by default it ends the run with
    // IDCANCEL.
    event->ignore();
    OnCloseRequest();
}

void CDialogBase::mousePressEvent(QMouseEvent* event)
{
    if (!m_moveByDrag || event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    QWindow* handle = window()->windowHandle();
    // The window manager drags the window when it can; only when startSystemMove fails does the
    // manual drag below take over.
    if (handle && handle->startSystemMove())
        return;
    m_dragging = true;
    // Example: a press at global (500,300) with the frame at (400,250) stores (100,50); a move to
    // (600,320) then places the frame at (500,270).
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void CDialogBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QDialog::mouseMoveEvent(event);
}

void CDialogBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton)
        m_dragging = false;
    else
        QDialog::mouseReleaseEvent(event);
}
