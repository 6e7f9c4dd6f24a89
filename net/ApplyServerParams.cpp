// Reading the parameter list out of the reply.
#include "ApplyServerParams.h"

#include "net/JsonReply.h"

#include <string>
#include <utility>
#include <vector>

namespace net {

int ApplyServerParams(ParamConfig& config, std::string_view reply)
{
    if (reply.empty())
        return -1;
    Json::Value root;
    if (!ParseReply(reply, root))
        return 0;
    std::optional<int> code = ReadIntMember(root, "resultCode");
    if (!code || *code != 0)
        return -1;
    const Json::Value& list = root["list"];
    if (!list.isNull() && !list.isArray())
        return -1;

    // Elements whose name or value is not a scalar are skipped; the others are written in order.
    std::vector<std::pair<std::string, std::string>> params;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        std::optional<std::string> name = ReadTextMember(list[i], "paramName");
        std::optional<std::string> value = ReadTextMember(list[i], "paramValue");
        if (name && value && !name->empty())
            params.emplace_back(std::move(*name), std::move(*value));
    }
    StoreParamValues(config, params);
    return 0;
}

} // namespace net
