// Fixture of the window tests: the start-up check fixture plus the real skin and recording services.
#pragma once

#include "framework/Resources.h"
#include "framework/testsupport/EventWait.h"
#include "shell/ShellServices.h"
#include "shell/tests/StartupCheckFixture.h"

#include <functional>

namespace shell::tests {

// Counts the calls and passes the certificate hooks on to the page.
class RecordingServices : public CShellServices {
public:
    void StartKeyWatcher() override { ++keyWatcherStarts; }
    void StartEnvironmentCheck() override { ++environmentChecks; }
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
    int keyWatcherStarts = 0;
    int environmentChecks = 0;
    int certificateRefreshes = 0;
    int certificateWindowsEnded = 0;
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
