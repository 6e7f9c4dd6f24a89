// Fixture of the page tests: caservice with its signed installers, a sandboxed program folder (config.ini,
// the publisher key, install.sh), browsers as desktop entries of the sandbox, and the control stand-in
// registered from a folder of the sandbox or not at all.
#pragma once

#include "envcheck/testsupport/ControlHost.h"
#include "envcheck/ui/EnvCheckDlg.h"
#include "framework/Resources.h"
#include "net/tests/ServiceFixture.h"
#include "platform/Process.h"
#include "sim/caservice/testsupport/InstallerPublisher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <memory>

namespace envcheck::tests {

class EnvCheckFixture : public net::tests::ServiceFixture {
protected:
    static constexpr const char* kVersionCheck = "/corvane/ocxJson/ocxVersionCheck.action";
    static constexpr const char* kControlPackage = "/corvane/uploadFile/NorvaleControl.exe";

    void SetUp() override
    {
        m_bin = platform::DirName(platform::ProgramPath());
        ServiceFixture::SetUp();
        framework::OverrideResourceDir(platform::JoinPath(m_bin, "resources"));
        m_sandbox.WriteFile("program/publisher.pem", ReadFile(m_sandbox.Path("ca/publisher/publisher.pem")));
        CopyFromBin("install.sh", m_sandbox.Path("program/install.sh"));
        net::ServiceClient::SetDefaultTimeouts({ 3000, 3000, 3000 });
    }

    void TearDown() override
    {
        m_page.reset();
        net::ServiceClient::SetDefaultTimeouts({});
        framework::OverrideResourceDir("");
        ServiceFixture::TearDown();
    }

    void CopyFromBin(const std::string& name, const std::string& target)
    {
        std::filesystem::create_directories(platform::DirName(target));
        std::filesystem::copy_file(
            platform::JoinPath(m_bin, name), target, std::filesystem::copy_options::overwrite_existing);
    }

    // Copies the control stand-in (with the token library beside it, its driver, when asked) into a folder of
    // the sandbox and registers it there.
    void RegisterControl(bool withDriver = true)
    {
        const std::string folder = m_sandbox.MakeDir("control");
        CopyFromBin("libCAControl.so", platform::JoinPath(folder, "libCAControl.so"));
        if (withDriver)
            CopyFromBin("libZfPrvApi.so", platform::JoinPath(folder, "libZfPrvApi.so"));
        platform::ChildProcess comreg;
        ASSERT_TRUE(comreg.Start(
            platform::JoinPath(m_bin, "comreg"), { "/s", platform::JoinPath(folder, "libCAControl.so") }));
        ASSERT_EQ(comreg.Wait(), 0);
    }

    // A browser's desktop entry; its program is one of ours (version 1, so an Internet Explorer is too old).
    void AddBrowser(const std::string& id, const std::string& name)
    {
        m_sandbox.WriteFile("home/.local/share/applications/" + id + ".desktop",
            "[Desktop Entry]\nType=Application\nName=" + name
                + "\nExec=" + platform::JoinPath(m_bin, "comreg") + " %U\nCategories=Network;WebBrowser;\n");
    }

    void SetDefaultBrowser(const std::string& id)
    {
        m_sandbox.WriteFile("home/.config/mimeapps.list",
            "[Default Applications]\nx-scheme-handler/http=" + id + ".desktop\n");
    }

    // The page at its size in the main window, shown offscreen.
    CEnvCheckDlg& MakePage(const CSysInfo* sysInfo = nullptr)
    {
        m_host = std::make_unique<testsupport::ControlHost>();
        m_page = std::make_unique<CEnvCheckDlg>(nullptr, m_config, *m_host, sysInfo);
        m_page->setAttribute(Qt::WA_DontShowOnScreen);
        m_page->resize(776, 453);
        m_page->show();
        return *m_page;
    }

    // Starts the check and waits for its end.
    CEnvCheckDlg& Checked(const CSysInfo* sysInfo = nullptr)
    {
        CEnvCheckDlg& page = MakePage(sysInfo);
        page.StartCheck();
        EXPECT_TRUE(
            WaitUntil([&] { return !page.Runner().CheckRunning() && page.Status() == "环境检测完成!"; }));
        return page;
    }

    // Processes events until `done` holds or twenty seconds passed.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        return done();
    }

    // Waits until `repair` has ended and its last changes reached the list.
    bool RepairEnded(Repair repair)
    {
        const bool ended = WaitUntil([&] { return !m_page->Runner().Busy(repair); });
        m_page->Runner().Wait();
        QCoreApplication::processEvents();
        return ended;
    }

    int Count(const std::string& path, const std::string& method = "GET")
    {
        int count = 0;
        for (const Json::Value& request : Requests(path))
            count += request["method"].asString() == method;
        return count;
    }

    std::string m_bin;
    caservice::testsupport::InstallerPublisher m_publisher { m_sandbox.Path("ca") };
    std::unique_ptr<testsupport::ControlHost> m_host;
    std::unique_ptr<CEnvCheckDlg> m_page;
};

} // namespace envcheck::tests
