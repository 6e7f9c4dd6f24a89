// Test fixture: the stand-in served from a thread of the test over a data folder that outlives restarts.
#pragma once

#include "sim/caservice/AdminToken.h"
#include "sim/caservice/CaService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>

#include <chrono>
#include <memory>
#include <thread>

namespace caservice::tests {

class ServiceThread {
public:
    // Opens the store in dataDir (seeding it when asked) and serves it on a free port.
    ServiceThread(const std::string& dataDir, bool seed)
        : m_service(dataDir)
    {
        if (!m_service.Open() || (seed && !m_service.Seed()))
            return;
        m_port = m_service.Bind(0);
        m_token = ReadAdminToken(dataDir).value_or("");
        if (m_port <= 0)
            return;
        m_thread = std::thread([this] { m_service.Run(); });
        // Until it listens, a stop would not reach it.
        while (!m_service.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServiceThread()
    {
        m_service.Stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }
    const std::string& Error() const { return m_service.Error(); }

    // A client whose requests carry the admin token, as the tests' own requests do.
    httplib::Client Client() const
    {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(30, 0);
        client.set_default_headers({ { kAdminTokenHeader, m_token } });
        return client;
    }

    // GET of a service or admin path answered with JSON (null when the answer is not 200 or not JSON).
    Json::Value GetJson(const std::string& target) const
    {
        auto result = Client().Get(target.c_str());
        Json::Value root;
        if (!result || result->status != 200)
            return root;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(result->body.data(), result->body.data() + result->body.size(), &root, &errors))
            root = Json::Value();
        return root;
    }

    // POST of an admin path; the status, 0 without an answer.
    int Post(const std::string& target, const std::string& body = {}) const
    {
        auto result = Client().Post(target.c_str(), body, "application/octet-stream");
        return result ? result->status : 0;
    }

private:
    CaService m_service;
    std::string m_token;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace caservice::tests
