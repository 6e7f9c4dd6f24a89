// CNelvixDlg: Nelvix's only window, kept below the visible screen, and the owner of the poll thread.
#pragma once

#include "framework/DialogBase.h"
#include "watcher/KeyQuery.h"
#include "watcher/PollThread.h"

#include <chrono>
#include <functional>
#include <memory>

class CStaticButton;
class QMenu;

class CNelvixDlg : public CDialogBase {
public:
    enum ControlId { ID_CLOSE = 1001, ID_LINE = 1002, ID_BLOCK = 1003 };
    static constexpr int kAboutCommand = 16;
    static constexpr int kWidth = 306;
    static constexpr int kHeight = 200;
    static constexpr int kBelowWorkArea = 100;
    // The CA control, or null when it cannot be created.
    using ControlFactory = std::function<std::unique_ptr<watcher::KeyQuery>()>;

    // Window start-up: system menu and icon, the control created here on the UI thread and handed to the
    // poll thread, which alone calls it from then on; no control, no thread. Then the layout.
    CNelvixDlg(
        const ControlFactory& createControl, std::chrono::milliseconds interval = watcher::kPollInterval);
    ~CNelvixDlg() override;

    bool IsPolling() const { return m_poll != nullptr; }
    // The window's system menu (shown by a right click): the about entry after a separator.
    QMenu* SystemMenu() const { return m_systemMenu; }
    void OnSysCommand(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Layout();

    std::unique_ptr<watcher::PollThread> m_poll;
    QMenu* m_systemMenu;
    CStaticButton* m_close;
};
