// Registry-form GUID printing.
#include "Guid.h"

#include <cstdio>

namespace com {

std::string GuidToString(const Guid& guid)
{
    // 38 characters of registry form plus the terminator; data4 prints as 2 bytes, a dash, then 6
    // bytes.
    char buffer[39];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.data1,
        guid.data2, guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4],
        guid.data4[5], guid.data4[6], guid.data4[7]);
    return buffer;
}

} // namespace com
