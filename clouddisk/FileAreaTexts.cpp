// Account and space lines.
#include "FileAreaTexts.h"

#include "envcheck/SysInfo.h"
#include "platform/Text.h"

namespace clouddisk {

std::string AccountText(std::string_view mobile)
{
    return "账　　号：" + std::string(mobile);
}

std::string SpaceText(std::string_view alreUse, std::string_view canUse)
{
    // Both service texts are turned into numbers with ParseLeadingInteger before FormatSize writes
    // them; the used amount comes first, then the granted one.
    return "空间使用量：" + CSysInfo::FormatSize(platform::ParseLeadingInteger(alreUse)) + " / "
        + CSysInfo::FormatSize(platform::ParseLeadingInteger(canUse));
}

} // namespace clouddisk
