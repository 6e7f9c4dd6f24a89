// Reading a mimeapps.list: the handlers it names as the default for http addresses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::reg {

// The desktop ids listed for "x-scheme-handler/http" in [Default Applications], in their order, without
// their outer blanks; empty items are left out.
std::vector<std::string> DefaultHttpHandlers(std::string_view mimeapps);

} // namespace platform::reg
