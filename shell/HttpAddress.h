// An http address split into host, port and the path with its query, for ServiceClient requests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct HttpAddress {
    std::string host;
    int port = 80;
    std::string path; // begins with "/"
    std::string query; // after "?", without it
};

// nullopt for anything but "http://host[:port][/path][?query]" with a valid port.
std::optional<HttpAddress> SplitHttpAddress(std::string_view url);
