// The device report request.
#include "DeviceCount.h"

#include "config/ParamConfig.h"
#include "net/JsonReply.h"
#include "net/ServiceRequest.h"

namespace net {

int deviceCount(const ServiceClient& client, std::string_view deviceId)
{
    // An empty id is refused before any request is sent.
    if (deviceId.empty())
        return -1;
    const std::string params = "deviceId=" + std::string(deviceId) + "&type=1";
    ServiceReply reply = GetReply(client, client.Config().devicestat, params);
    if (reply.state != ServiceReply::State::PARSED)
        return -1;
    // A parsed reply without a readable "result" also gives -1.
    return ReadCodeMember(reply.root, "result").value_or(-1);
}

} // namespace net
