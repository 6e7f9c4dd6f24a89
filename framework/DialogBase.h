// The dialog base of every window of the programs: control ids, numbered messages, modal runs, timers.
#pragma once

#include "framework/DialogHandle.h"
#include "framework/types/Messages.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <map>

class QTimer;

// Threading: a dialog lives on the UI thread. PostMessage and PostClosure may be called from any
// thread while the dialog exists; SendMessage from a worker blocks until the UI thread has handled it.
class CDialogBase : public QDialog {
public:
    enum class Kind {
        POPUP, // a borderless top-level window that moves when pressed anywhere on its surface
        CHILD // a page placed inside another window
    };
    using Handler = std::function<framework::LResult(framework::WParam, framework::LParam)>;

    explicit CDialogBase(QWidget* parent = nullptr, Kind kind = Kind::POPUP);
    ~CDialogBase() override;

    // The control with `id` that belongs to this dialog (not to a page inside it), or null.
    QWidget* GetDlgItem(int id) const;
    template <class T> T* Item(int id) const { return dynamic_cast<T*>(GetDlgItem(id)); }
    void MoveItem(int id, int x, int y, int width, int height) const;
    void ShowItem(int id, bool visible) const;
    void EnableItem(int id, bool enabled) const;

    void OnMessage(unsigned message, Handler handler);
    framework::LResult SendMessage(unsigned message, framework::WParam wParam, framework::LParam lParam);
    void PostMessage(unsigned message, framework::WParam wParam, framework::LParam lParam);
    void PostClosure(std::function<void()> work);
    // For workers that may outlive the dialog: posting through the handle of a destroyed dialog does nothing.
    framework::DialogHandle Handle() const { return framework::DialogHandle(m_link); }
    // Sends `message` to the dialog that owns `control` (its nearest dialog ancestor); 0 when there is none.
    static framework::LResult SendToOwner(
        const QWidget* control, unsigned message, framework::WParam wParam, framework::LParam lParam);

    // The modal run: IDOK, IDCANCEL or 0 as ended by EndDialog.
    int DoModal();
    void EndDialog(int result);

    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);

    void SetMoveByDrag(bool on) { m_moveByDrag = on; }
    void BringToForeground();

protected:
    // Dispatch of a numbered message; the default calls the handler registered for it.
    virtual framework::LResult WindowProc(
        unsigned message, framework::WParam wParam, framework::LParam lParam);
    virtual void OnTimer(int id);
    // Enter and Esc reach these; by default both are swallowed, so no dialog closes by keyboard.
    virtual void OnEnterKey() { }
    virtual void OnEscapeKey() { }
    // The system's close request (window manager); by default ends the run with IDCANCEL.
    virtual void OnCloseRequest();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<framework::DialogLink> m_link;
    std::map<unsigned, Handler> m_handlers;
    std::map<int, QTimer*> m_timers;
    bool m_moveByDrag;
    bool m_dragging = false;
    bool m_ending = false;
    QPoint m_dragOffset;
};
