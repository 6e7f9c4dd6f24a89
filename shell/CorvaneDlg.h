// The main window: four pages, skinned title band and buttons, the tray icon and its menu.
#pragma once

#include "framework/DialogBase.h"
#include "platform/WindowRegistration.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CEnvCheckDlg;
class CCertifInfoDlg;
class CServerCenterDlg;
class CIncrementDlg;
class CShellServices;
class CStaticButton;
class QEventLoop;
class QMenu;
class QSystemTrayIcon;
struct ParamConfig;

class CCorvaneDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 102;
    static constexpr const char* kWindowClass = "SINGLE_INSTANCE_APP_CERT";
    static constexpr const char* kWindowTitle = "NorvaleVelmoraCA证书助手";
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 588;
    enum ControlId {
        ID_PAGE_ENVCHECK = 1000,
        ID_PAGE_CERTIFICATES = 1001,
        ID_PAGE_SERVICE = 1002,
        ID_PAGE_VOUCHERS = 1003,
        ID_MINIMISE = 1005,
        ID_CLOSE = 1006
    };
    enum TrayCommand {
        ID_TRAY_SHOW = 32775,
        ID_TRAY_ENVCHECK = 32776,
        ID_TRAY_RUN_AT_LOGON = 32777,
        ID_TRAY_EXIT = 32778
    };
    static constexpr int kTrayIconId = 129;
    static constexpr int kWindowIcon = 128;
    static constexpr long kLeftButtonDown = 0x201;
    static constexpr long kRightButtonDown = 0x204;

    // `arguments` are the program's command-line arguments (without the program name).
    CCorvaneDlg(ParamConfig& config, CShellServices& services, std::vector<std::string> arguments);
    ~CCorvaneDlg() override;

    // Publishes the window under its class and title, so that another start and the key watcher find it.
    bool RegisterWindow();
    // The initialisation before the modal run; false when an update installer was started and the
    // program ends instead.
    bool Initialise();
    // Initialise without the start-up check window (tests of the window itself).
    void InitialiseWithoutStartupCheck();

    // The modal run of the process. Unlike a dialog's own run it survives hiding the window (close
    // button, tray); it ends only through EndDialog.
    int Run();

    void ShowPage(int page);
    int CurrentPage() const { return m_page; }
    // The page, or null while it is not made: pages 2 and 3 are made when first shown.
    QWidget* Page(int page) const;
    CServerCenterDlg* ServiceCentre() const { return m_serviceCentre; }
    bool VisibleFlag() const { return m_visible; }
    const std::string& Version() const { return m_version; }
    QSystemTrayIcon* TrayIcon() const { return m_tray; }
    // The tray menu as last shown (null before the first right click).
    QMenu* TrayMenu() const { return m_trayMenu; }
    void OnCommand(int command);
    // Called once after the window has been painted for the first time.
    void SetOnFirstPaint(std::function<void()> work) { m_onFirstPaint = std::move(work); }

    // The main window of the process while it exists (used by pages that must close it).
    static CCorvaneDlg* MainWindow();

protected:
    void done(int result) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void OnCloseRequest() override;

private:
    void FinishInitialisation(int startPage);
    void CreatePages();
    // The page, made now when it was not yet; null for an index out of range.
    QWidget* MakePage(int page);
    void CreateButtons();
    void ShowAndRaise();
    void OnTrayCallback(long mouseMessage);
    void OnKeyNotify(long event);
    void ShowTrayMenu();
    void OnWindowEvent(const platform::WindowEvent& event);

    ParamConfig& m_config;
    CShellServices& m_services;
    std::vector<std::string> m_arguments;
    std::string m_version;
    int m_page = 0;
    bool m_visible = false;
    bool m_painted = false;
    CEnvCheckDlg* m_envCheck = nullptr;
    CCertifInfoDlg* m_certificates = nullptr;
    CServerCenterDlg* m_serviceCentre = nullptr;
    CIncrementDlg* m_increment = nullptr;
    std::array<CStaticButton*, 4> m_pageButtons {};
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    std::function<void()> m_onFirstPaint;
    QEventLoop* m_runLoop = nullptr;
    platform::WindowRegistration m_registration;
};
