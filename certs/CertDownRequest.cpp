// The certificate download request.
#include "CertDownRequest.h"

#include "config/ParamConfig.h"
#include "net/JsonReply.h"
#include "net/ServiceRequest.h"

#include <optional>

namespace certs {

int getCert(const net::ServiceClient& client, const std::string& taxId, const std::string& downCode,
    std::string& resultMsg)
{
    // Checked before any request is sent.
    if (taxId.empty() || downCode.empty())
        return -1;
    const net::ServiceReply answer
        = net::GetReply(client, client.Config().certdown, "identity=" + taxId + "&downCode=" + downCode);
    if (answer.state == net::ServiceReply::State::NO_ANSWER)
        return -1;
    if (answer.state == net::ServiceReply::State::UNREADABLE)
        return -2;
    const std::optional<int> code = net::ReadCodeMember(answer.root, "resultCode");
    const std::optional<std::string> message = net::ReadTextMember(answer.root, "resultMsg");
    // A reply lacking either member counts as unreadable. resultMsg is assigned only when both are
    // present.
    if (!code || !message)
        return -2;
    resultMsg = *message;
    return *code;
}

} // namespace certs
