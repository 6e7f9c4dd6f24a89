// Test fixture: the stand-in served from a thread of the test over a data folder that outlives restarts.
#pragma once

#include "sim/caservice/CaService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>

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
        if (m_port > 0)
            m_thread = std::thread([this] { m_service.Run(); });
    }
    ~ServiceThread()
    {
        m_service.Stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    bool Running() const { return m_port > 0; }
    const std::string& Error() const { return m_service.Error(); }

    httplib::Client Client() const
    {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(30, 0);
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
    int m_port = 0;
    std::thread m_thread;
};

} // namespace caservice::tests
