// The version check request and its fixed-width records.
#include "OcxVersionCheck.h"

#include "config/ParamConfig.h"
#include "net/JsonReply.h"
#include "net/ServiceRequest.h"
#include "platform/Text.h"

#include <optional>
#include <string>

namespace net {
namespace {

// The array's own size, deduced from its type, is passed along, so no call site can give a wrong
// size.
template <std::size_t N> void Copy(char (&field)[N], std::string_view text)
{
    platform::CopyToField(field, N, text);
}

} // namespace

OcxCheckRequest MakeOcxCheckRequest(
    std::string_view ocxName, std::string_view sysEvn, std::string_view bowserEvn, std::string_view ocxType)
{
    OcxCheckRequest request;
    Copy(request.ocxName, ocxName);
    Copy(request.sysEvn, sysEvn);
    Copy(request.bowserEvn, bowserEvn);
    Copy(request.ocxType, ocxType);
    return request;
}

int ocxVersionCheck(const ServiceClient& client, const OcxCheckRequest& request, OcxCheckReply& reply)
{
    const std::string params = std::string("ocxName=") + request.ocxName + "&sysEvn=" + request.sysEvn
        + "&bowserEvn=" + request.bowserEvn + "&ocxType=" + request.ocxType;
    ServiceReply answer = GetReply(client, client.Config().ocxVersion, params);
    // A reply that did not reach the parsed state gives -1 and leaves the reply record untouched.
    if (answer.state != ServiceReply::State::PARSED)
        return -1;
    // A missing resultCode reads as empty text, which converts to 0 and so counts as success; the
    // result is nullopt only when the member is an array or object.
    std::optional<int> code = ReadCodeMember(answer.root, "resultCode");
    if (!code)
        return -1;
    // Code and description are stored before the zero check, so a caller can see why a non-zero
    // answer failed.
    reply.resultCode = *code;
    Copy(reply.resultDesc, ReadTextMember(answer.root, "resultDesc").value_or(""));
    if (*code != 0)
        return -1;

    std::optional<std::string> name = ReadTextMember(answer.root, "ocxName");
    std::optional<std::string> version = ReadTextMember(answer.root, "ocxVersion");
    std::optional<std::string> type = ReadTextMember(answer.root, "ocxType");
    std::optional<std::string> url = ReadTextMember(answer.root, "ocxUrl");
    // A missing data member reads as empty text, so only an array or object value fails here.
    if (!name || !version || !type || !url)
        return -1;
    Copy(reply.ocxName, *name);
    Copy(reply.ocxVersion, *version);
    Copy(reply.ocxType, *type);
    Copy(reply.ocxUrl, *url);
    return 0;
}

} // namespace net
