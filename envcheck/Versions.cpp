// Version texts: four dotted numbers, compared part by part.
#include "SysInfo.h"

#include "platform/Text.h"

#include <algorithm>
#include <climits>

int CSysInfo::ParseVersion(std::string_view text, VersionQuad& out)
{
    out = {};
    if (text.find_first_of("0123456789") == std::string_view::npos)
        return -1;
    std::size_t start = 0;
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        std::size_t dot = text.find('.', start);
        out[part] = static_cast<int>(std::clamp<long long>(
            platform::ParseLeadingInteger(text.substr(start, dot - start)), INT_MIN, INT_MAX));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return 0;
}

int CSysInfo::CompareVersions(std::string_view current, std::string_view offered)
{
    VersionQuad have {};
    VersionQuad offer {};
    if (ParseVersion(current, have) != 0 || ParseVersion(offered, offer) != 0)
        return -1;
    for (int part = 0; part < 4; ++part)
        if (have[part] != offer[part])
            return offer[part] > have[part] ? 1 : 0;
    return 0;
}
