// The http default of a mimeapps.list, read with the INI reader.
#include "RegistryMimeApps.h"

#include "IniDocument.h"
#include "Text.h"

#include <optional>

namespace platform::reg {

std::vector<std::string> DefaultHttpHandlers(std::string_view mimeapps)
{
    const std::optional<std::string> list
        = IniDocument::Parse(mimeapps).Get("Default Applications", "x-scheme-handler/http");
    std::vector<std::string> ids;
    std::string_view rest = list ? std::string_view(*list) : std::string_view();
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        if (const std::string_view id = TrimSpaces(rest.substr(0, semi)); !id.empty())
            ids.emplace_back(id);
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    }
    return ids;
}

} // namespace platform::reg
