// Splitting http addresses.
#include "shell/HttpAddress.h"

#include <charconv>

std::optional<HttpAddress> SplitHttpAddress(std::string_view url)
{
    constexpr std::string_view scheme = "http://";
    if (url.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    url.remove_prefix(scheme.size());
    HttpAddress address;
    const std::size_t pathStart = url.find_first_of("/?");
    std::string_view authority = url.substr(0, pathStart);
    std::string_view rest = pathStart == std::string_view::npos ? std::string_view {} : url.substr(pathStart);
    // The last colon splits off the port; from_chars must consume all of its text and give 1 to
    // 65535, so "h:", "h:0" and "h:80x" all fail.
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view portText = authority.substr(colon + 1);
        int port = 0;
        auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc {} || end != portText.data() + portText.size() || port <= 0 || port > 65535)
            return std::nullopt;
        address.port = port;
        authority = authority.substr(0, colon);
    }
    if (authority.empty())
        return std::nullopt;
    address.host = std::string(authority);
    const std::size_t question = rest.find('?');
    const std::string_view path = rest.substr(0, question);
    address.path = path.empty() ? std::string("/") : std::string(path);
    if (question != std::string_view::npos)
        address.query = std::string(rest.substr(question + 1));
    return address;
}
