// The check and the repairs; every installer runs only after the verified-installer helper accepted it.
#include "envcheck/EnvCheckRunner.h"

#include "config/Log.h"
#include "config/ParamConfig.h"
#include "envcheck/EnvCheckRows.h"
#include "net/VerifiedInstaller.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <chrono>
#include <memory>

namespace envcheck {
namespace {

constexpr const char* kChecking = "正在检测...";
constexpr const char* kCheckDone = "环境检测完成!";
constexpr const char* kRepairing = "正在修复...";
constexpr const char* kDownloading = "正在下载控件...";
constexpr const char* kInstalling = "正在安装控件...";
constexpr const char* kRepairDone = "修复完成";
constexpr const char* kRepairFailed = "修复失败";
constexpr const char* kPackageDownloadFailed = "控件下载失败，请检查网络连接后重试！";
constexpr const char* kPackageInstallFailed = "控件安装失败，请重新修复！";
constexpr const char* kBrowserProgram = "ChromeStandaloneSetup";
constexpr const char* kControlProgram = "NorvaleControl";
constexpr std::chrono::milliseconds kCheckPause { 100 };

EnvCheckRow RepairFailed(const char* text)
{
    return { text, kRepairFailed, STATE_FAILED };
}

// Downloads and checks an installer; a refusal is logged and, as in the rows, counts as a failed download.
bool FetchInstaller(net::VerifiedInstaller& installer, const std::string& url, const char* name,
    const net::ManifestRequirement& requirement)
{
    const net::InstallerResult result = installer.Fetch(url, name, requirement);
    // An empty refusal text means there is nothing to log; only VERIFIED counts as a successful
    // fetch.
    if (*net::InstallerRefusal(result) != '\0')
        WriteLog(net::InstallerRefusal(result));
    return result == net::InstallerResult::VERIFIED;
}

// Runs a verified installer and waits for it: its exit code, -1 when it could not be started.
int RunInstaller(const net::VerifiedInstaller& installer)
{
    platform::ChildProcess child;
    // Starts with no arguments and blocks until the installer exits.
    return installer.Start({}, child) ? child.Wait() : -1;
}

} // namespace

EnvCheckRunner::EnvCheckRunner(
    ParamConfig& config, IEnvCheckHost& host, IEnvCheckView& view, const CSysInfo& sysInfo)
    : m_config(config)
    , m_host(host)
    , m_view(view)
    , m_sysInfo(sysInfo)
{
}

EnvCheckRunner::~EnvCheckRunner()
{
    // Joins every thread, so destruction waits for any running check or repair thread to return.
    Wait();
}

void EnvCheckRunner::Wait()
{
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

std::string EnvCheckRunner::BrowserEnvironment() const
{
    std::lock_guard lock(m_lock);
    return m_browserEnvironment;
}

BrowserList EnvCheckRunner::Browsers() const
{
    std::lock_guard lock(m_lock);
    return m_browsers;
}

std::string EnvCheckRunner::DefaultBrowser() const
{
    std::lock_guard lock(m_lock);
    return m_defaultBrowser;
}

bool EnvCheckRunner::Launch(int slot, std::atomic<bool>& flag, void (EnvCheckRunner::*work)())
{
    // exchange returns the old value: if the flag was already set, a run of this kind is in
    // progress and the start is refused; the worker clears the flag when it finishes.
    if (flag.exchange(true))
        return false;
    // A thread of this slot has cleared its flag and is ending.
    if (m_threads[slot].joinable())
        m_threads[slot].join();
    // The previous thread must be joined first, because assigning to a joinable std::thread calls
    // std::terminate.
    m_threads[slot] = std::thread(work, this);
    return true;
}

bool EnvCheckRunner::StartCheck()
{
    return Launch(SLOT_CHECK, m_checkRunning, &EnvCheckRunner::CheckThread);
}

bool EnvCheckRunner::StartRowRepair(int row)
{
    // Each repair runs in its own slot with its own busy flag, both indexed by the Repair value.
    auto start = [this](Repair repair, void (EnvCheckRunner::*work)()) {
        const int slot = static_cast<int>(repair);
        return Launch(slot, m_busy[slot], work);
    };
    // The OS row and the default-browser row have no repair, so they return false.
    switch (row) {
    case ROW_BROWSERS:
        return start(Repair::BROWSER, &EnvCheckRunner::BrowserRepair);
    case ROW_CONTROL:
        return start(Repair::CONTROL_INSTALL, &EnvCheckRunner::ControlInstallRepair);
    case ROW_DRIVER:
        return start(Repair::DRIVER, &EnvCheckRunner::DriverRepair);
    case ROW_VERSION:
        return start(Repair::CONTROL_UPDATE, &EnvCheckRunner::ControlUpdateRepair);
    default:
        return false;
    }
}

bool EnvCheckRunner::StartButtonRepair()
{
    // `m_controlInstalled` comes from the last check or install: with a control the button updates
    // it, otherwise it installs one.
    if (m_controlInstalled)
        return StartRowRepair(ROW_VERSION);
    const int slot = static_cast<int>(Repair::CONTROL_INSTALL);
    // Testing busy before setting `m_startedByButton` keeps a refused start from leaving the flag
    // set for a later row-started install.
    if (m_busy[slot])
        return false;
    m_startedByButton = true;
    return Launch(slot, m_busy[slot], &EnvCheckRunner::ControlInstallRepair);
}

net::OcxCheckRequest EnvCheckRunner::ControlRequest() const
{
    // The browser environment is the one stored by the last check; before any check it is empty.
    return net::MakeOcxCheckRequest("OCX", "WIN7X86", BrowserEnvironment(), "2");
}

void EnvCheckRunner::CheckThread()
{
    m_view.SetStatus(kChecking);
    m_view.ClearRows();
    std::this_thread::sleep_for(kCheckPause);
    std::string osName;
    const int osResult = m_sysInfo.GetOsName(osName);
    m_view.SetRow(ROW_OS, OsRow(osResult, osName, m_sysInfo.GetOsBits()));
    // When the OS check fails, rows 1 to 4 get the unsupported texts and row 5 is not set.
    if (osResult != -1) {
        BrowserList installed;
        const BrowsersRow browsers = MakeBrowsersRow(m_sysInfo.GetInstalledBrowsers(installed), installed);
        std::string defaultBrowser;
        const int defaultResult
            = m_sysInfo.GetDefaultBrowser(defaultBrowser, m_sysInfo.GetWindowsGeneration());
        {
            // Locked because the getters read these fields from other threads; the default browser
            // is kept only when its result is 0.
            std::lock_guard lock(m_lock);
            m_browserEnvironment = browsers.browserEnvironment;
            m_browsers = installed;
            m_defaultBrowser = defaultResult == 0 ? defaultBrowser : std::string();
        }
        m_view.SetRow(ROW_BROWSERS, browsers.row);
        m_view.SetRow(ROW_DEFAULT_BROWSER, DefaultBrowserRow(defaultResult, defaultBrowser));
        m_controlInstalled = m_host.ControlInstalled();
        m_view.SetRow(ROW_CONTROL, ControlRow(m_controlInstalled));
        // The driver and version rows are filled only when a control exists; otherwise they stay
        // as cleared.
        if (m_controlInstalled) {
            m_view.SetRow(ROW_DRIVER, DriverRow(m_host.CheckUsbKeyDriver()));
            CheckVersionRow();
        }
    } else {
        const std::array<EnvCheckRow, 4> rows = UnsupportedOsRows();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            m_view.SetRow(ROW_BROWSERS + i, rows[i]);
    }
    m_view.SetStatus(kCheckDone);
    // Clearing the flag last lets the next StartCheck through; Launch then joins this thread
    // before starting another.
    m_checkRunning = false;
}

void EnvCheckRunner::CheckVersionRow()
{
    net::OcxCheckReply reply;
    // The result code starts at -1 and the reply is stored as returned, because the driver and
    // update repairs take the package URL from m_lastReply.
    reply.resultCode = -1;
    const int result = net::ocxVersionCheck(net::ServiceClient(m_config), ControlRequest(), reply);
    {
        std::lock_guard lock(m_lock);
        m_lastReply = reply;
    }
    const VersionRow version = MakeVersionRow(result, m_host.ControlVersion(), reply.ocxVersion);
    m_upToDate = version.upToDate;
    m_view.SetRow(ROW_VERSION, version.row);
}

void EnvCheckRunner::BrowserRepair()
{
    m_view.SetAction(ROW_BROWSERS, kRepairing);
    const net::ServiceClient client(m_config);
    net::VerifiedInstaller installer(client.Timeouts());
    // A failed or refused download and a non-zero installer exit each give a failed row; every
    // path ends the repair.
    if (!FetchInstaller(installer, m_config.chromeURL, kBrowserInstaller, { kBrowserProgram, nullptr }))
        m_view.SetRow(ROW_BROWSERS, RepairFailed("chrome下载失败，请检查网络连接后重试！"));
    else if (RunInstaller(installer) != 0)
        m_view.SetRow(ROW_BROWSERS, RepairFailed("chrome安装失败，请重新修复！"));
    else
        m_view.SetRow(ROW_BROWSERS, { "chrome安装完成，可使用chrome进行操作.", kRepairDone, STATE_PASSED });
    EndRepair(Repair::BROWSER);
}

void EnvCheckRunner::ControlInstallRepair()
{
    // Read once at the start; the posted task below uses this copy.
    const bool byButton = m_startedByButton;
    // Sets the failed row, clears the button flag and ends the repair; each caller returns right
    // after it.
    auto fail = [&](const char* text) {
        m_view.SetRow(ROW_CONTROL, RepairFailed(text));
        m_startedByButton = false;
        EndRepair(Repair::CONTROL_INSTALL);
    };
    m_view.SetAction(ROW_CONTROL, kRepairing);
    const net::ServiceClient client(m_config);
    net::OcxCheckReply reply;
    reply.resultCode = -1;
    // A fresh version check supplies the package URL instead of m_lastReply.
    if (net::ocxVersionCheck(client, ControlRequest(), reply) != 0)
        return fail("控件下载地址获取失败，请检查网络连接后重试！");
    m_view.SetAction(ROW_CONTROL, kDownloading);
    net::VerifiedInstaller installer(client.Timeouts());
    if (!FetchInstaller(installer, reply.ocxUrl, kControlInstaller, { kControlProgram, nullptr }))
        return fail(kPackageDownloadFailed);
    m_view.SetAction(ROW_CONTROL, kInstalling);
    if (RunInstaller(installer) != 0) {
        m_controlInstalled = false;
        return fail(kPackageInstallFailed);
    }
    m_controlInstalled = true;
    // The control is created again on the page's thread, where the rest of the program uses it.
    m_view.OnPageThread([this, byButton] {
        m_host.RecreateControl();
        m_view.SetRow(ROW_CONTROL, { "控件安装完成，证书可以正常使用。", kRepairDone, STATE_PASSED });
        // A button-started install updates only the control row; a row-started one also refreshes
        // the driver row and marks the version as current.
        if (!byButton) {
            m_view.SetRow(ROW_DRIVER, DriverRow(m_host.CheckUsbKeyDriver()));
            m_view.SetRow(ROW_VERSION, { "控件版本是最新版！", "", STATE_PASSED });
            m_upToDate = true;
        }
        m_startedByButton = false;
        EndRepair(Repair::CONTROL_INSTALL);
    });
}

void EnvCheckRunner::DriverRepair()
{
    PackageRepair(ROW_DRIVER, Repair::DRIVER);
}

void EnvCheckRunner::ControlUpdateRepair()
{
    PackageRepair(ROW_VERSION, Repair::CONTROL_UPDATE);
}

void EnvCheckRunner::PackageRepair(int row, Repair repair)
{
    m_view.SetAction(row, kRepairing);
    m_view.SetAction(row, kDownloading);
    net::OcxCheckReply reply;
    {
        std::lock_guard lock(m_lock);
        reply = m_lastReply;
    }
    // An update must be newer than the installed control; the driver repair may reinstall the same one.
    net::ManifestRequirement requirement { kControlProgram, nullptr };
    if (repair == Repair::CONTROL_UPDATE)
        requirement.versionAccepted = [installed = m_host.ControlVersion()](std::string_view version) {
            return CSysInfo::CompareVersions(installed, version) == 1;
        };
    const net::ServiceClient client(m_config);
    // Shared so that the installer lives on in the posted task until it is reset there.
    auto installer = std::make_shared<net::VerifiedInstaller>(client.Timeouts());
    if (!FetchInstaller(*installer, reply.ocxUrl, kControlInstaller, requirement)) {
        m_view.SetRow(row, RepairFailed(kPackageDownloadFailed));
        return EndRepair(repair);
    }
    m_view.OnPageThread([this, installer, row, repair]() mutable {
        platform::ChildProcess script;
        const std::string path = platform::JoinPath(platform::ProgramDir(), kInstallScript);
        // The script receives the passed package's path and this process's id.
        if (installer->StartPassing(
                path, { installer->PassedPath(), std::to_string(platform::CurrentProcessId()) }, script)) {
            // Detached so that the script keeps running after this process ends.
            script.Detach();
            // The script keeps the package open; the private folder goes before the process ends.
            installer.reset();
            // On success EndProcess ends the process at once, so the EndRepair below matters only
            // when the script could not be started.
            m_host.CloseToTray();
            m_host.EndProcess();
        } else {
            m_view.SetRow(row, RepairFailed(kPackageInstallFailed));
        }
        EndRepair(repair);
    });
}

} // namespace envcheck
