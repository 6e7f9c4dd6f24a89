// Code page conversions of the service client.
#include "HostText.h"

#include "platform/Text.h"

namespace net {

// The text may be a password: one buffer, which the caller wipes.
std::string HostToUtf8(std::string_view host)
{
    return platform::ValidUtf8(host);
}

std::string Utf8ToHost(std::string_view utf8)
{
    return platform::ValidUtf8(utf8);
}

} // namespace net
