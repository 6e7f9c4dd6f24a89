// What the environment check needs from the program around it: the CA control and the main window.
#pragma once

#include <optional>
#include <string>

namespace envcheck {

class IEnvCheckHost {
public:
    virtual ~IEnvCheckHost() = default;

    // The CA control as last created; any thread.
    virtual bool ControlInstalled() = 0;
    virtual std::string ControlVersion() = 0;
    // CheckUsbKeyDriver's answer; nullopt without a control.
    virtual std::optional<std::string> CheckUsbKeyDriver() = 0;
    // Whether a USB key is inserted, as the control sees it; nullopt without a control.
    virtual std::optional<bool> KeyPresent() = 0;

    // Window thread only: creates the control again and reads its version (after an installation).
    virtual void RecreateControl() = 0;
    // Window thread only: the main window goes to the tray state of a close request.
    virtual void CloseToTray() = 0;
    // Window thread only: ends the process at once with exit code 0 (the control package restarts it).
    virtual void EndProcess() = 0;
    // The program's version text.
    virtual std::string ProgramVersion() = 0;
};

// A key's presence from the control's QueryUsbKey answer ("0": a key is inserted); nullopt without an answer.
inline std::optional<bool> KeyPresentFromAnswer(const std::optional<std::string>& answer)
{
    return answer ? std::optional<bool>(*answer == "0") : std::nullopt;
}

} // namespace envcheck
