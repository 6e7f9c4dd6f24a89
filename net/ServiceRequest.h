// The common steps of a request operation: send to an endpoint of the configured host, parse the reply.
#pragma once

#include "net/ServiceClient.h"

#include <json/value.h>

#include <string>
#include <string_view>

namespace net {

struct ServiceReply {
    enum class State { NO_ANSWER, UNREADABLE, PARSED };

    int transport = 0; // result of Get or Post
    std::string text; // the reply as received (program code page)
    State state = State::NO_ANSWER;
    Json::Value root; // valid when state is PARSED
};

// GET of `path` on serverName:serverPort of the client's configuration.
ServiceReply GetReply(const ServiceClient& client, const std::string& path, std::string_view params);
// POST of `body` to `path` on the configured host.
ServiceReply PostReply(
    const ServiceClient& client, const std::string& path, std::string_view body, bool multipart);

} // namespace net
