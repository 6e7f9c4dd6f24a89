// Exchange: one request being answered, as an endpoint handler sees it.
#pragma once

#include "sim/caservice/Fault.h"
#include "sim/caservice/ServiceContext.h"

#include <httplib.h>
#include <json/value.h>

#include <map>
#include <optional>
#include <string>

namespace caservice {

struct Exchange {
    Exchange(ServiceContext& context, const httplib::Request& request, const std::string& body,
        httplib::Response& response)
        : context(context)
        , request(request)
        , body(body)
        , response(response)
    {
    }

    ServiceContext& context;
    const httplib::Request& request;
    const std::string& body; // the request body, raw
    httplib::Response& response;
    std::optional<Fault> fault; // the fault injected into this request, if any
    bool streamed = false; // the handler answered with a content provider

    // A parameter of the query, or of a form-encoded body; empty when missing.
    std::string Param(const std::string& name) const;
    bool HasParam(const std::string& name) const;
    // Answers 200 with compact JSON in UTF-8.
    void SendJson(const Json::Value& value);

private:
    const std::map<std::string, std::string>& Params() const;
    mutable std::optional<std::map<std::string, std::string>> m_params;
};

} // namespace caservice
