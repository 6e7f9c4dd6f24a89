// CaService: the stand-in of the CA web service, bound to 127.0.0.1.
#pragma once

#include "sim/caservice/FaultTable.h"
#include "sim/caservice/RequestLog.h"
#include "sim/caservice/ServiceContext.h"
#include "sim/caservice/ServiceRouter.h"
#include "sim/caservice/Store.h"

#include <httplib.h>

#include <ctime>
#include <memory>
#include <string>

namespace caservice {

class CaService {
public:
    static constexpr const char* kHost = "127.0.0.1";
    static constexpr const char* kStoreFile = "caservice.db";
    static constexpr std::size_t kThreads = 64;
    static constexpr std::size_t kRequestsPerConnection = 100000;
    // How long a client's open connection may wait for its next request; Stop returns at once, while Run
    // returns only once the open ones are done or idled out.
    static constexpr std::time_t kIdleSeconds = 5;

    // dataDir (mode 0700) holds the store (caservice.db), the admin token and the files served for download.
    explicit CaService(std::string dataDir);
    ~CaService();

    // Creates the folder, the store and every module's tables; false with a reason in Error().
    bool Open();
    // Replaces the demo data set of every module.
    bool Seed();
    // Binds to 127.0.0.1:port (0 = a free port) and writes a new admin token into the data folder; returns
    // the port, or -1.
    int Bind(int port);
    // Serves until Stop(); call after Bind.
    void Run();
    // Ends Run from any thread; a Stop before Run has started listening is lost, so wait for IsRunning.
    void Stop();
    bool IsRunning() const { return m_server.is_running(); }

    const std::string& Error() const { return m_error; }
    ServiceContext& Context() { return *m_context; }

private:
    std::string m_dataDir;
    std::string m_error;
    std::unique_ptr<Store> m_store;
    FaultTable m_faults;
    RequestLog m_log;
    std::unique_ptr<ServiceContext> m_context;
    std::unique_ptr<ServiceRouter> m_router;
    httplib::Server m_server;
};

} // namespace caservice
