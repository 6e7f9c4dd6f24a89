// Conversions between the program's code page and the UTF-8 the service speaks.
#pragma once

#include <string>
#include <string_view>

namespace net {

// The program's code page is UTF-8 on this platform, so both directions keep valid text as it is and turn
// every byte that is not part of a valid UTF-8 sequence into '?'; zero bytes are kept.
std::string HostToUtf8(std::string_view host);
std::string Utf8ToHost(std::string_view utf8);

} // namespace net
