// ControlHost: the environment check's host for tests and screens: the CA control created here, and a main
// window that only counts what it was asked to do.
#pragma once

#include "certs/CAControl.h"
#include "envcheck/EnvCheckHost.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace envcheck::testsupport {

class ControlHost : public IEnvCheckHost {
public:
    // Creates the control as the program does at start-up.
    ControlHost();

    bool ControlInstalled() override;
    std::string ControlVersion() override;
    std::optional<std::string> CheckUsbKeyDriver() override;
    std::optional<bool> KeyPresent() override;
    void RecreateControl() override;
    void CloseToTray() override { ++closedToTray; }
    void EndProcess() override
    {
        if (beforeEnd)
            beforeEnd();
        ++endedProcess;
    }
    std::string ProgramVersion() override { return "1.0.0"; }

    std::atomic<int> recreated { 0 };
    std::atomic<int> closedToTray { 0 };
    std::atomic<int> endedProcess { 0 };
    // Runs where the program would end (page thread).
    std::function<void()> beforeEnd;

private:
    std::mutex m_lock;
    certs::CAControl m_control;
    std::string m_version;
};

} // namespace envcheck::testsupport
