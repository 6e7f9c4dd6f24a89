// The test host over a CA control of its own.
#include "envcheck/testsupport/ControlHost.h"

namespace envcheck::testsupport {

// The control is created as at start-up, and then the counter is reset so that it counts only
// later recreations.
ControlHost::ControlHost()
{
    RecreateControl();
    recreated = 0;
}

bool ControlHost::ControlInstalled()
{
    std::lock_guard lock(m_lock);
    return m_control.IsInstalled();
}

std::string ControlHost::ControlVersion()
{
    std::lock_guard lock(m_lock);
    return m_version;
}

std::optional<std::string> ControlHost::CheckUsbKeyDriver()
{
    std::lock_guard lock(m_lock);
    return m_control.CheckUsbKeyDriver();
}

// The control is queried with an empty argument, and its answer is mapped by KeyPresentFromAnswer.
std::optional<bool> ControlHost::KeyPresent()
{
    std::lock_guard lock(m_lock);
    return envcheck::KeyPresentFromAnswer(m_control.QueryUsbKey(""));
}

// The version is read once here, under the same lock as the other calls, and cached. It is empty
// when the control is not installed or reports no version, and ControlVersion returns this cache.
void ControlHost::RecreateControl()
{
    std::lock_guard lock(m_lock);
    m_control = certs::CAControl::Create();
    m_version = m_control.IsInstalled() ? m_control.GetVersion().value_or("") : "";
    ++recreated;
}

} // namespace envcheck::testsupport
