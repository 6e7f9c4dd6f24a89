// Opening the store, wiring the modules and serving.
#include "CaService.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "sim/caservice/AdminToken.h"
#include "sim/caservice/EndpointModule.h"

namespace caservice {

// Runs the service in a fixed order. Open makes the private data folder and store file, opens the
// store, builds the ServiceContext and router, creates each module's tables and registers its
// endpoints, then configures the HTTP server. Seed, Bind and Run all rely on the store and context
// that Open built. The context gives every handler the store, fault table, request log and data
// folder; its stop callback runs Stop, which is how /admin/shutdown ends Run. Bind fills in the
// context's base URL and admin token, so both stay empty until it succeeds.
CaService::CaService(std::string dataDir)
    : m_dataDir(std::move(dataDir))
{
}

CaService::~CaService()
{
    // Stop also runs on destruction, so a server still listening is told to stop.
    Stop();
}

bool CaService::Open()
{
    // It holds passwords and SMS codes: a folder of this user only, the store readable by nobody else.
    if (!platform::MakePrivateDir(m_dataDir)) {
        m_error = "the data folder " + m_dataDir
            + " cannot be made, or is not a folder of this user closed to others (mode 0700)";
        return false;
    }
    const std::string storeFile = platform::JoinPath(m_dataDir, kStoreFile);
    if (!platform::MakePrivateFile(storeFile)) {
        m_error = "cannot make the store " + storeFile + " private to this user";
        return false;
    }
    m_store = std::make_unique<Store>(storeFile);
    if (!m_store->Open()) {
        m_error = "cannot open the store in " + m_dataDir;
        return false;
    }
    m_context.reset(new ServiceContext { *m_store, m_faults, m_log, m_dataDir, {}, {}, [this] { Stop(); } });
    m_router = std::make_unique<ServiceRouter>(*m_context);
    // Modules are handled in EndpointModules order; if one module's tables cannot be created, Open
    // fails before any later module registers.
    for (const EndpointModule& module : EndpointModules()) {
        if (module.createSchema && !module.createSchema(*m_store)) {
            m_error = std::string("cannot create the tables of ") + module.name;
            return false;
        }
        module.registerEndpoints(*m_router);
    }
    m_router->Install(m_server);
    m_server.set_tcp_nodelay(true);
    // Clients keep their connections open between requests, and each open connection holds a thread of the
    // pool: the pool is sized for many of them.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    m_server.set_keep_alive_max_count(kRequestsPerConnection);
    m_server.set_keep_alive_timeout(kIdleSeconds);
    return true;
}

bool CaService::Seed()
{
    auto lock = m_store->Lock();
    // All modules seed inside one transaction under the store lock: one failing module rolls back
    // every module's data.
    m_store->Exec("BEGIN");
    for (const EndpointModule& module : EndpointModules()) {
        if (module.seed && !module.seed(*m_context)) {
            m_store->Exec("ROLLBACK");
            m_error = std::string("cannot write the demo data of ") + module.name;
            return false;
        }
    }
    return m_store->Exec("COMMIT");
}

int CaService::Bind(int port)
{
    const int bound
        = port == 0 ? m_server.bind_to_any_port(kHost) : (m_server.bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        m_error = "cannot bind to " + std::string(kHost) + ":" + std::to_string(port);
        return -1;
    }
    m_context->baseUrl = "http://" + std::string(kHost) + ":" + std::to_string(bound);
    // A new token is written on every Bind, after the port is known.
    m_context->adminToken = PublishAdminToken(m_dataDir);
    if (m_context->adminToken.empty()) {
        m_error = "cannot write the admin token into " + m_dataDir;
        return -1;
    }
    return bound;
}

void CaService::Run()
{
    m_server.listen_after_bind();
}

void CaService::Stop()
{
    m_faults.Stop();
    m_server.stop();
}

} // namespace caservice
