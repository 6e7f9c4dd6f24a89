// EnvCheckRunner: the environment check and the four repairs, each on a thread of its own, with the page's
// flags; what they find goes to the page through IEnvCheckView.
#pragma once

#include "envcheck/EnvCheckHost.h"
#include "envcheck/EnvCheckView.h"
#include "envcheck/SysInfo.h"
#include "net/OcxVersionCheck.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

struct ParamConfig;

namespace envcheck {

enum class Repair { BROWSER = 0, CONTROL_INSTALL = 1, DRIVER = 2, CONTROL_UPDATE = 3 };

class EnvCheckRunner {
public:
    // Names of the downloaded installers in their private folders, and the programs their manifests name.
    static constexpr const char* kBrowserInstaller = "ChromeStandaloneSetup";
    static constexpr const char* kControlInstaller = "NorvaleControl";
    // The script beside the program that installs a downloaded control package and starts the program again.
    static constexpr const char* kInstallScript = "install.sh";

    // Every argument must outlive the runner.
    EnvCheckRunner(ParamConfig& config, IEnvCheckHost& host, IEnvCheckView& view, const CSysInfo& sysInfo);
    // Waits for the check and the repairs that still run.
    ~EnvCheckRunner();
    EnvCheckRunner(const EnvCheckRunner&) = delete;
    EnvCheckRunner& operator=(const EnvCheckRunner&) = delete;

    // Starts the check unless one runs; true when it started. Page thread.
    bool StartCheck();
    // A click on the action cell of a failed row: that row's repair, unless it runs already (the default
    // browser row has none). True when a repair started. Page thread.
    bool StartRowRepair(int row);
    // Button 1086: updates an installed control, installs a missing one (then rows 4 and 5 are left alone).
    bool StartButtonRepair();
    // Waits until the check and every repair have ended.
    void Wait();

    bool CheckRunning() const { return m_checkRunning; }
    bool Busy(Repair repair) const { return m_busy[static_cast<int>(repair)]; }
    bool ControlInstalled() const { return m_controlInstalled; }
    bool UpToDate() const { return m_upToDate; }
    std::string BrowserEnvironment() const;
    // What the last check found, for the diagnostics report.
    BrowserList Browsers() const;
    std::string DefaultBrowser() const;

private:
    enum Slot { SLOT_CHECK = 4 };

    bool Launch(int slot, std::atomic<bool>& flag, void (EnvCheckRunner::*work)());
    void CheckThread();
    void CheckVersionRow();
    void BrowserRepair();
    void ControlInstallRepair();
    void DriverRepair();
    void ControlUpdateRepair();
    // The driver and update repairs: download the last reply's package, then hand it to install.sh.
    void PackageRepair(int row, Repair repair);
    net::OcxCheckRequest ControlRequest() const;
    void EndRepair(Repair repair) { m_busy[static_cast<int>(repair)] = false; }

    ParamConfig& m_config;
    IEnvCheckHost& m_host;
    IEnvCheckView& m_view;
    const CSysInfo& m_sysInfo;

    std::atomic<bool> m_checkRunning { false };
    std::atomic<bool> m_controlInstalled { false };
    std::atomic<bool> m_upToDate { false };
    std::array<std::atomic<bool>, 4> m_busy {};
    std::atomic<bool> m_startedByButton { false };

    mutable std::mutex m_lock; // guards the values below
    std::string m_browserEnvironment;
    net::OcxCheckReply m_lastReply;
    BrowserList m_browsers;
    std::string m_defaultBrowser;

    std::array<std::thread, 5> m_threads; // the four repairs, then the check
};

} // namespace envcheck
