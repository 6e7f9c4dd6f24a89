// Forwards to CSysInfo: the remembered login file and config.ini's [Error] counters.
#include "clouddisk/ui/SysInfoLoginStore.h"

#include "envcheck/SysInfo.h"

namespace cloudui {

int SysInfoLoginStore::LoadLogin(std::string& mobile, std::string& password)
{
    // Each method builds a fresh CSysInfo for that one call and returns its result unchanged; the
    // store keeps no state of its own.
    return CSysInfo().LoadLogin(mobile, password);
}

int SysInfoLoginStore::SaveLogin(std::string_view mobile, std::string_view password)
{
    return CSysInfo().SaveLogin(mobile, password);
}

int SysInfoLoginStore::GetLoginErrorCount()
{
    return CSysInfo().GetLoginErrorCount();
}

void SysInfoLoginStore::SetLoginErrorCount(int count)
{
    // The setters pass the value straight through and report nothing back.
    CSysInfo().SetLoginErrorCount(count);
}

int SysInfoLoginStore::GetLoginErrorTime(std::string& time)
{
    return CSysInfo().GetLoginErrorTime(time);
}

void SysInfoLoginStore::SetLoginErrorTime(std::string_view time)
{
    CSysInfo().SetLoginErrorTime(time);
}

} // namespace cloudui
