// Sending to the configured host and parsing what comes back.
#include "ServiceRequest.h"

#include "config/ParamConfig.h"
#include "net/JsonReply.h"

namespace net {
namespace {

// Derives the state from the received text only and never looks at the transport result, so a
// failed transfer that left the text empty still reads as NO_ANSWER.
void Parse(ServiceReply& reply)
{
    // Empty text is tested before parsing, so getting no answer is told apart from getting an
    // answer that does not parse.
    if (reply.text.empty())
        reply.state = ServiceReply::State::NO_ANSWER;
    else if (ParseReply(reply.text, reply.root))
        reply.state = ServiceReply::State::PARSED;
    else
        reply.state = ServiceReply::State::UNREADABLE;
}

} // namespace

ServiceReply GetReply(const ServiceClient& client, const std::string& path, std::string_view params)
{
    ServiceReply reply;
    reply.transport = client.Get(client.Config().serverName, client.ServerPort(), path, params, reply.text);
    Parse(reply);
    return reply;
}

ServiceReply PostReply(
    const ServiceClient& client, const std::string& path, std::string_view body, bool multipart)
{
    ServiceReply reply;
    reply.transport
        = client.Post(client.Config().serverName, client.ServerPort(), path, body, reply.text, multipart);
    Parse(reply);
    return reply;
}

} // namespace net
