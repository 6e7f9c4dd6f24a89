// ServiceRouter: the table of endpoint handlers, with fault injection and the request log around them.
#pragma once

#include "sim/caservice/Exchange.h"

#include <httplib.h>

#include <functional>
#include <map>
#include <string>

namespace caservice {

using Handler = std::function<void(Exchange&)>;

// Header that keeps a multipart request's Content-Type while its body is read as plain bytes.
constexpr const char* kOriginalType = "X-Original-Content-Type";
// The Content-Type the client sent.
std::string ContentType(const httplib::Request& request);

class ServiceRouter {
public:
    // The largest request body read (uploads of the cloud disk included).
    static constexpr std::size_t kLargestBody = 64 * 1024 * 1024;

    explicit ServiceRouter(ServiceContext& context);

    // Service endpoints: logged, and subject to injected faults. A GET handler also answers HEAD, and
    // POST when the path has no POST handler.
    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);
    // GET paths without a handler of their own (static files).
    void SetFallback(Handler handler);
    // Admin endpoints: neither logged nor faulted; answered only to requests with this run's token, sent to
    // the service's own address and without an Origin (403 otherwise).
    void Admin(const std::string& method, const std::string& path, Handler handler);

    // Hands every request of the server to this router.
    void Install(httplib::Server& server);

private:
    void Dispatch(const httplib::Request& request, const std::string& body, httplib::Response& response);
    bool AdminAllowed(const httplib::Request& request) const;
    const Handler* Find(const std::string& method, const std::string& path) const;
    void ApplyBodyFaults(Exchange& exchange);

    ServiceContext& m_context;
    std::map<std::string, Handler> m_get;
    std::map<std::string, Handler> m_post;
    std::map<std::string, Handler> m_admin; // key: method + " " + path
    Handler m_fallback;
};

} // namespace caservice
