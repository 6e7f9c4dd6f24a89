// CaServiceProcess: test fixture that runs the caservice program on a free loopback port.
#pragma once

#include "platform/Process.h"

#include <httplib.h>
#include <json/value.h>

#include <map>
#include <string>

namespace caservice::testsupport {

// Starts caservice from the running program's folder with a fresh demo data set in dataDir, and
// stops it on destruction. The service ends by itself when this process dies (its standard input is
// a pipe from here). Admin requests carry the token the service wrote into dataDir.
class CaServiceProcess {
public:
    explicit CaServiceProcess(const std::string& dataDir);
    ~CaServiceProcess();
    CaServiceProcess(const CaServiceProcess&) = delete;
    CaServiceProcess& operator=(const CaServiceProcess&) = delete;

    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }
    platform::ProcessId Id() const { return m_service.Id(); }
    std::string Host() const { return "127.0.0.1"; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // Stops the service and waits for it to end.
    void Stop();
    // Stops it and starts it again on the same port over the same data (not seeded again).
    bool Restart();

    // Admin requests: the query is built from `params` (values percent-encoded). Return the status,
    // 0 when no answer came.
    int AdminPost(const std::string& path, const std::map<std::string, std::string>& params,
        const std::string& body = {});
    Json::Value AdminGetJson(const std::string& path, const std::map<std::string, std::string>& params = {});

    // Injects a fault into `path`, e.g. SetFault(path, {{"status", "500"}}); see /admin/faults.
    void SetFault(
        const std::string& path, std::map<std::string, std::string> params, const std::string& body = {});
    void ClearFaults();

private:
    // Starts the program over m_dataDir on `port` (0: a free one) and waits for its address.
    void Launch(bool seed, int port);
    httplib::Headers AdminHeaders() const;

    platform::ChildProcess m_service;
    std::string m_program; // found when the service starts: tests may move the program folder later
    std::string m_dataDir;
    std::string m_token;
    int m_port = 0;
};

} // namespace caservice::testsupport
