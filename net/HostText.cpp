// Code page conversions of the service client.
#include "HostText.h"

#include "platform/Text.h"

namespace net {
namespace {

// The text may be a password: one buffer, which the caller wipes.
std::string Normalize(std::string_view text)
{
    return platform::ValidUtf8(text);
}

} // namespace

std::string HostToUtf8(std::string_view host)
{
    return Normalize(host);
}

std::string Utf8ToHost(std::string_view utf8)
{
    return Normalize(utf8);
}

} // namespace net
