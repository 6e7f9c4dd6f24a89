// Dispatching requests to handlers, with faults applied around them.
#include "ServiceRouter.h"

#include "sim/caservice/AdminToken.h"

#include <openssl/crypto.h>

namespace caservice {

// Prefers the header kept by the pre-routing handler, so a multipart upload is logged under the
// type the client sent, not the octet-stream type put in its place.
std::string ContentType(const httplib::Request& request)
{
    return request.has_header(kOriginalType) ? request.get_header_value(kOriginalType)
                                             : request.get_header_value("Content-Type");
}

ServiceRouter::ServiceRouter(ServiceContext& context)
    : m_context(context)
{
}

// A second registration of the same path replaces the first. Find looks up the exact path, with no
// patterns.
void ServiceRouter::Get(const std::string& path, Handler handler)
{
    m_get[path] = std::move(handler);
}

void ServiceRouter::Post(const std::string& path, Handler handler)
{
    m_post[path] = std::move(handler);
}

void ServiceRouter::SetFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

// Admin handlers are keyed by "METHOD path", e.g. "POST /admin/versions", which is the same key
// that Dispatch builds.
void ServiceRouter::Admin(const std::string& method, const std::string& path, Handler handler)
{
    m_admin[method + " " + path] = std::move(handler);
}

void ServiceRouter::Install(httplib::Server& server)
{
    // The server refuses bodies above kLargestBody (64 MiB) before any handler runs.
    server.set_payload_max_length(kLargestBody);
    // The server would parse multipart bodies itself and refuse "multipart/form-data;" without a
    // boundary, which the upload sends: such bodies are handed on as plain bytes, under their own type.
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        const std::string type = request.get_header_value("Content-Type");
        // rfind at position 0 is a prefix test: "multipart/form-data;" matches, while
        // "text/multipart" does not.
        if (type.rfind("multipart/", 0) == 0) {
            auto& headers
                = const_cast<httplib::Request&>(request).headers; // the server's own, mutable request
            headers.erase("Content-Type");
            headers.emplace("Content-Type", "application/octet-stream");
            headers.emplace(kOriginalType, type);
        }
        // Unhandled lets the request go on to the catch-all routes below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // There is one catch-all route per method, and all routing by path happens in Dispatch.
    server.Get(R"(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, std::string(), response);
    });
    // Bodies are read raw: the server's own form and multipart parsing stays out of the way.
    server.Post(R"(.*)",
        [this](const httplib::Request& request, httplib::Response& response,
            const httplib::ContentReader& reader) {
            std::string body;
            // A missing Content-Length reads as 0, and the cap keeps a large announced length from
            // reserving more than the limit.
            body.reserve(std::min<std::size_t>(
                request.get_header_value<std::uint64_t>("Content-Length"), kLargestBody));
            // A POST that announces no body has none.
            const bool announced
                = request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
            // The callback refuses once the body passes kLargestBody, which stops the read and
            // leaves complete false. A POST with neither header skips reading and dispatches an
            // empty body.
            const bool complete = !announced || reader([&body](const char* data, std::size_t length) {
                body.append(data, length);
                return body.size() <= kLargestBody;
            });
            if (!complete) {
                response.status = 413;
                return;
            }
            Dispatch(request, body, response);
        });
    // Any exception thrown by a handler becomes a plain 500 answer.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content("internal error", "text/plain");
        });
}

void ServiceRouter::Dispatch(
    const httplib::Request& request, const std::string& body, httplib::Response& response)
{
    // HEAD is looked up as GET, while request.method itself still goes to the log, the fault table
    // and the head405 check.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    Exchange exchange(m_context, request, body, response);
    // The destructor runs on every return path below, admin and fault answers included, so no
    // cached statement stays mid-read after the request.
    struct EndReads {
        Store& store;
        ~EndReads() { store.EndReads(); }
    } endReads { m_context.store };

    if (request.path.starts_with("/admin/")) {
        // Checked before the lookup, so a refused request gets 403 whether or not the admin path
        // exists.
        if (!AdminAllowed(request)) {
            response.status = 403;
            response.set_content("forbidden", "text/plain");
            return;
        }
        auto admin = m_admin.find(method + " " + request.path);
        if (admin == m_admin.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        admin->second(exchange);
        return;
    }

    // Logged before faults are applied, so a request answered by an injected status still appears
    // in the log.
    m_context.log.Add({ request.method, request.path, request.target, request.get_header_value("User-Agent"),
                          ContentType(request), {}, request.remote_port },
        body);
    const Handler* handler = Find(method, request.path);

    // Faults are matched on the path and the original method, and they apply even to paths that
    // have no handler.
    exchange.fault = m_context.faults.Take(request.path, request.method);
    if (const auto& fault = exchange.fault) {
        if (fault->delayMs > 0)
            m_context.faults.Delay(fault->delayMs);
        if (fault->head405 && request.method == "HEAD") {
            response.status = 405;
            return;
        }
        // A non-zero injected status answers in place of the handler, which then never runs.
        if (fault->status != 0) {
            response.status = fault->status;
            response.set_content("injected status", "text/plain");
            return;
        }
    }
    if (!handler) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    (*handler)(exchange);
    // A streamed answer has no body string to rewrite, so only buffered answers get body faults.
    if (exchange.fault && !exchange.streamed)
        ApplyBodyFaults(exchange);
}

// The token of this run, sent to this service's own address (no other name that resolves here), and not by
// a web page (browsers name the page's origin).
bool ServiceRouter::AdminAllowed(const httplib::Request& request) const
{
    const std::string& token = m_context.adminToken;
    const std::string sent = request.get_header_value(kAdminTokenHeader);
    // An empty token refuses every request. The length check comes first because CRYPTO_memcmp
    // compares a fixed count of bytes; it then takes the same time wherever the bytes differ.
    return !token.empty() && request.get_header_value("Host") == m_context.OwnHost()
        && !request.has_header("Origin") && sent.size() == token.size()
        && CRYPTO_memcmp(sent.data(), token.data(), token.size()) == 0;
}

const Handler* ServiceRouter::Find(const std::string& method, const std::string& path) const
{
    // Like the service's actions, a GET endpoint also takes its parameters by POST.
    if (method == "POST") {
        // Only POST tries m_post, and it falls back to m_get. A POST to a path that has only a GET
        // handler therefore runs that handler.
        auto it = m_post.find(path);
        if (it != m_post.end())
            return &it->second;
    }
    auto it = m_get.find(path);
    if (it != m_get.end())
        return &it->second;
    // The fallback serves GET and, through the mapping in Dispatch, HEAD. A POST to an unknown
    // path gets nullptr and so 404.
    return method == "GET" && m_fallback ? &m_fallback : nullptr;
}

void ServiceRouter::ApplyBodyFaults(Exchange& exchange)
{
    const Fault& fault = *exchange.fault;
    httplib::Response& response = exchange.response;
    // Faults build on each other in this order: the replacement body (or the handler's own), then
    // the HTML page in its place, then a NUL byte, then space padding.
    std::string body = fault.body.value_or(response.body);
    if (fault.notJson)
        body = "<html><body>Service temporarily unavailable</body></html>";
    // The position is clamped to the body size, so a zeroAt past the end appends the NUL.
    if (fault.zeroAt >= 0)
        body.insert(std::min(body.size(), static_cast<std::size_t>(fault.zeroAt)), 1, '\0');
    // Pads only upward: oversizeTo 100 on a 30-byte body adds 70 spaces, and a longer body is left
    // as it is.
    if (fault.oversizeTo > 0 && body.size() < static_cast<std::size_t>(fault.oversizeTo))
        body.append(static_cast<std::size_t>(fault.oversizeTo) - body.size(), ' ');
    std::string type = response.get_header_value("Content-Type");
    if (type.empty())
        type = "application/json;charset=UTF-8";
    // Removed because set_content and the content providers add their own Content-Type, which
    // would otherwise be sent twice.
    response.headers.erase("Content-Type");
    if (fault.chunkBytes > 0) {
        response.body.clear();
        // Each call writes at most chunkBytes from offset. A 10-byte body with chunkBytes 4 goes
        // out as 4, 4 and 2 bytes, and then done() ends it.
        response.set_chunked_content_provider(type,
            [body = std::move(body), step = static_cast<std::size_t>(fault.chunkBytes)](
                std::size_t offset, httplib::DataSink& sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body.data() + offset, std::min(step, body.size() - offset));
            });
        return;
    }
    if (!fault.dropMidBody) {
        response.set_content(body, type.c_str());
        return;
    }
    const std::size_t size = body.size();
    const std::size_t half = size / 2;
    response.body.clear();
    // Announces the full size but writes only the first half, then returns false, which aborts the
    // answer: a 9-byte body sends 4 bytes against a length of 9.
    response.set_content_provider(size, type.c_str(),
        [body = std::move(body), half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset < half)
                sink.write(body.data() + offset, half - offset);
            return false;
        });
}

} // namespace caservice
