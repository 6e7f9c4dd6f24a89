// /admin/faults, /admin/requests and /admin/shutdown.
#include "AdminEndpoints.h"

#include <cstdlib>

namespace caservice {
namespace {

// Serves the /admin/ endpoints that tests use to steer the service: setting and clearing faults
// per path in the shared fault table, reading and clearing the request log, and stopping the
// server. Each handler reads query parameters from the Exchange, changes the ServiceContext and
// sets the reply status; AdminRequests replies with JSON instead. Register adds all five handlers
// through ServiceRouter::Admin, and AdminModule offers it as a module with no schema and no seed
// step. Number uses the fallback only when a parameter is absent; a present but non-numeric value
// reads as 0.
long Number(const Exchange& exchange, const char* name, long fallback)
{
    return exchange.HasParam(name) ? std::atol(exchange.Param(name).c_str()) : fallback;
}

// POST
// /admin/faults?path=P[&method=M][&times=N][&after=N][&delay=ms][&status=S][&head405=1][&drop=1][&notjson=1]
// [&zero=offset][&oversize=bytes][&chunk=bytes][&announce=length][&replace=1]: with replace=1 the request
// body becomes the reply body.
void AdminSetFault(Exchange& exchange)
{
    const std::string path = exchange.Param("path");
    // A fault needs a path; without one nothing is stored and the reply is 400.
    if (path.empty()) {
        exchange.response.status = 400;
        return;
    }
    Fault fault;
    fault.method = exchange.Param("method");
    fault.times = static_cast<int>(Number(exchange, "times", -1));
    // An absent times, a 0 or a negative count all end up as -1.
    if (fault.times <= 0)
        fault.times = -1;
    fault.after = static_cast<int>(Number(exchange, "after", 0));
    fault.delayMs = static_cast<int>(Number(exchange, "delay", 0));
    fault.status = static_cast<int>(Number(exchange, "status", 0));
    fault.head405 = exchange.Param("head405") == "1";
    fault.dropMidBody = exchange.Param("drop") == "1";
    fault.notJson = exchange.Param("notjson") == "1";
    // zero falls back to -1, not 0, so an absent parameter differs from offset 0.
    fault.zeroAt = Number(exchange, "zero", -1);
    fault.oversizeTo = Number(exchange, "oversize", 0);
    fault.chunkBytes = Number(exchange, "chunk", 0);
    // announceLength is set only when announce is given; otherwise the Fault's own default stays.
    if (exchange.HasParam("announce"))
        fault.announceLength = std::atoll(exchange.Param("announce").c_str());
    if (exchange.Param("replace") == "1")
        fault.body = exchange.body;
    // Each POST builds the whole fault afresh, so parameters left out take their defaults rather
    // than earlier values.
    exchange.context.faults.Set(path, fault);
    exchange.response.status = 200;
}

// POST /admin/faults/clear[?path=P]
void AdminClearFaults(Exchange& exchange)
{
    exchange.context.faults.Clear(exchange.Param("path"));
    exchange.response.status = 200;
}

// GET /admin/requests[?path=P]: the logged requests, oldest first.
void AdminRequests(Exchange& exchange)
{
    Json::Value list(Json::arrayValue);
    // An empty path parameter is passed to Find as it is; each match becomes an object of seven
    // fields.
    for (const LoggedRequest& request : exchange.context.log.Find(exchange.Param("path"))) {
        Json::Value item(Json::objectValue);
        item["method"] = request.method;
        item["path"] = request.path;
        item["target"] = request.target;
        item["userAgent"] = request.userAgent;
        item["contentType"] = request.contentType;
        item["body"] = request.body;
        item["clientPort"] = request.clientPort;
        list.append(item);
    }
    exchange.SendJson(list);
}

void AdminClearRequests(Exchange& exchange)
{
    exchange.context.log.Clear();
    exchange.response.status = 200;
}

void AdminShutdown(Exchange& exchange)
{
    exchange.response.status = 200;
    // The 200 status is set before stop runs; a context without a stop callback only gets the
    // status.
    if (exchange.context.stop)
        exchange.context.stop();
}

void Register(ServiceRouter& router)
{
    router.Admin("POST", "/admin/faults", AdminSetFault);
    router.Admin("POST", "/admin/faults/clear", AdminClearFaults);
    router.Admin("GET", "/admin/requests", AdminRequests);
    router.Admin("POST", "/admin/requests/clear", AdminClearRequests);
    router.Admin("POST", "/admin/shutdown", AdminShutdown);
}

} // namespace

EndpointModule AdminModule()
{
    return { "admin", nullptr, nullptr, Register };
}

} // namespace caservice
