// Small helpers of the control tests: mouse events sent straight to a widget and a recording dialog.
#pragma once

#include "framework/DialogBase.h"

#include <QApplication>
#include <QMouseEvent>

#include <vector>

namespace uitest {

// QApplication::sendEvent delivers the event synchronously to the widget. The event carries both
// the local and the global position, so no real cursor or window focus is involved.
inline void Mouse(
    QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
inline void Press(QWidget* widget, QPoint at)
{
    Mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
inline void Release(QWidget* widget, QPoint at)
{
    // After a release, no button is held, so the held set is empty.
    Mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
inline void Move(QWidget* widget, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    Mouse(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}
inline void Click(QWidget* widget, QPoint at)
{
    Press(widget, at);
    Release(widget, at);
}

// The defaulted equality lets EXPECT_EQ compare whole message lists.
struct Message {
    unsigned number;
    framework::WParam wParam;
    framework::LParam lParam;
    bool operator==(const Message&) const = default;
};

// A dialog that records the control messages it receives.
class RecordingDialog : public CDialogBase {
public:
    // Each of the three control messages gets a handler that appends its number, wParam and lParam
    // in arrival order and returns 0.
    RecordingDialog()
    {
        for (unsigned number : { framework::WM_SKINBUTTON_CLICK, framework::WM_LIST_CELL_CLICK,
                 framework::WM_CHECKBOX_TOGGLED }) {
            OnMessage(number, [this, number](framework::WParam w, framework::LParam l) {
                messages.push_back({ number, w, l });
                return framework::LResult { 0 };
            });
        }
        resize(600, 400);
    }
    std::vector<Message> messages;
};

} // namespace uitest
