// The login area of the cloud disk (page 2 of the cloud container): six pages, one shown at a time.
#pragma once

#include "clouddisk/LoginArea.h"
#include "clouddisk/ui/RequestWorker.h"
#include "framework/DialogBase.h"

#include <array>
#include <cstdint>
#include <functional>

class CLoginPageDlg;

class CYPLoginNavDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 269;
    static constexpr int kLogoId = 1094;
    static constexpr int kBackId = 1104;

    struct Exits {
        std::function<void()> openFileArea; // logged in
        std::function<void()> leave; // back past the first page
    };

    // `service`, `store` and `login` must outlive the area.
    CYPLoginNavDlg(QWidget* parent, clouddisk::LoginService& service, clouddisk::LoginStore& store,
        clouddisk::CloudLogin& login, Exits exits);

    // Shown by the container: page 4, whose back button leaves the area.
    void Enter();
    void ShowLoginPage(int page, bool remember);
    int CurrentPage() const { return m_area.CurrentPage(); }
    // The page dialog with that number (4..9), or null.
    CLoginPageDlg* PageDialog(int page) const;
    clouddisk::LoginArea& Area() { return m_area; }
    // Test hook: the seconds since 1970 that the lock-out reads.
    void SetClock(std::function<std::int64_t()> now) { m_now = std::move(now); }
    int RequestsRunning() const { return m_worker.Running(); }
    // Runs a page's timer now, as if it had fired (timers run from the window's thread).
    void OnTimer(int id) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    clouddisk::LoginArea::Hooks Hooks();
    void Refresh();

    Exits m_exits;
    std::function<std::int64_t()> m_now;
    cloudui::RequestWorker m_worker { Handle() };
    clouddisk::LoginArea m_area;
    std::array<CLoginPageDlg*, 6> m_pages {};
};
