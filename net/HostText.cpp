// Code page conversions of the service client.
#include "HostText.h"

#include "platform/Text.h"

#include <algorithm>

namespace net {
namespace {

// The text may be a password: one buffer, which the caller wipes.
std::string Normalize(std::string_view text)
{
    // Plain ASCII, the form of most replies, is valid as it stands.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? std::string(text) : platform::ValidUtf8(text);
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
