// The run-at-logon value "Client" under the user's Run key.
#include "SysInfo.h"

#include "platform/Paths.h"

using platform::reg::Key;

namespace {

constexpr std::string_view kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::string_view kValueName = "Client";

} // namespace

int CSysInfo::IsRunAtLogon() const
{
    Key run;
    std::string value;
    return Key::Open(platform::reg::Hive::CurrentUser, kRunKey, platform::reg::kAllAccess, run)
                == platform::reg::kSuccess
            && run.QueryString(kValueName, value) == platform::reg::kSuccess
        ? 1
        : 0;
}

int CSysInfo::SetRunAtLogon(bool on) const
{
    Key run;
    if (Key::Open(platform::reg::Hive::CurrentUser, kRunKey, platform::reg::kAllAccess, run)
        != platform::reg::kSuccess)
        return -1;
    if (on)
        return run.SetString(kValueName, platform::ProgramPath()) == platform::reg::kSuccess ? 0 : -1;
    run.DeleteValue(kValueName);
    return 0;
}
