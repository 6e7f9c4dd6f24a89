// Parameters and JSON answers of one exchange.
#include "Exchange.h"

#include "sim/caservice/FormText.h"
#include "sim/caservice/ServiceRouter.h"

#include <json/writer.h>

namespace caservice {

const std::map<std::string, std::string>& Exchange::Params() const
{
    // Parses only on the first call and caches the map in the mutable m_params, so every later
    // Param or HasParam call on this exchange reuses it, although the method is const.
    if (!m_params) {
        const std::string& target = request.target;
        // Everything after the first "?" is the query, so "/x?a=1&b=2" gives {a: "1", b: "2"}.
        // Without a "?", the empty view parses to an empty map.
        std::size_t mark = target.find('?');
        m_params = ParseForm(
            mark == std::string::npos ? std::string_view() : std::string_view(target).substr(mark + 1));
        // A form body (any content type but multipart) adds its pairs; query pairs win.
        if (request.method == "POST" && ContentType(request).rfind("multipart/", 0) != 0)
            m_params->merge(ParseForm(body));
    }
    return *m_params;
}

std::string Exchange::Param(const std::string& name) const
{
    auto it = Params().find(name);
    // Both calls return the same cached map, so comparing the iterator with its end() is valid.
    return it == Params().end() ? std::string() : it->second;
}

bool Exchange::HasParam(const std::string& name) const
{
    return Params().count(name) != 0;
}

void Exchange::SendJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    response.status = 200;
    response.set_content(Json::writeString(builder, value), "application/json;charset=UTF-8");
}

} // namespace caservice
