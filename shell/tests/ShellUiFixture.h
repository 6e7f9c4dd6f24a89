// Fixture of the window tests: the start-up check fixture plus the real skin and recording services.
#pragma once

#include "framework/Resources.h"
#include "framework/testsupport/EventWait.h"
#include "shell/ShellServices.h"
#include "shell/tests/StartupCheckFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace shell::tests {

// Counts the calls, records the start-up steps in their order and passes the certificate hooks on to the
// page.
class RecordingServices : public CShellServices {
public:
    void StartKeyWatcher() override
    {
        Step("key watcher");
        ++keyWatcherStarts;
    }
    void CreateControl() override
    {
        Step("control");
        CShellServices::CreateControl();
    }
    void WriteErrorCatalogue() override
    {
        Step("error catalogue");
        CShellServices::WriteErrorCatalogue();
    }
    void ListFileCertificates() override
    {
        Step("file certificates");
        CShellServices::ListFileCertificates();
    }
    void ReadKeyCertificates() override
    {
        Step("key certificates");
        CShellServices::ReadKeyCertificates();
    }
    void MakeCertificateFolders() override
    {
        Step("certificate folders");
        CShellServices::MakeCertificateFolders();
    }
    void OpenTransferDatabase() override
    {
        Step("transfer database");
        CShellServices::OpenTransferDatabase();
    }
    void StartEnvironmentCheck() override
    {
        Step("environment check");
        ++environmentChecks;
    }
    void RefreshCertificatePage() override
    {
        ++certificateRefreshes;
        CShellServices::RefreshCertificatePage();
    }
    void EndCertificateWindows() override
    {
        ++certificateWindowsEnded;
        CShellServices::EndCertificateWindows();
    }
    std::vector<std::string> steps;
    // Called at each step before it runs.
    std::function<void(const std::string&)> onStep;
    int keyWatcherStarts = 0;
    int environmentChecks = 0;
    int certificateRefreshes = 0;
    int certificateWindowsEnded = 0;

private:
    void Step(const std::string& step)
    {
        if (onStep)
            onStep(step);
        steps.push_back(step);
    }
};

class ShellUiFixture : public StartupCheckFixture {
protected:
    void SetUp() override
    {
        m_binDir = platform::ProgramDir();
        StartupCheckFixture::SetUp();
        framework::OverrideResourceDir(platform::JoinPath(m_binDir, "resources"));
    }

    void TearDown() override
    {
        framework::OverrideResourceDir("");
        StartupCheckFixture::TearDown();
    }

    // Processes events until `done` holds or five seconds passed.
    static bool WaitUntil(const std::function<bool()>& done) { return framework::ProcessEventsUntil(done); }

    RecordingServices m_services;
    std::string m_binDir;
};

} // namespace shell::tests
