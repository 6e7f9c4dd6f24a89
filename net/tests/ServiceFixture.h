// Test fixture: a caservice process on a free loopback port and a ServiceClient pointed at it.
#pragma once

#include "config/ParamConfig.h"
#include "net/ServiceClient.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace net::tests {

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Running()) << "caservice did not start";
        // The program folder (config.ini) is inside the sandbox.
        platform::OverrideProgramDir(m_sandbox.MakeDir("program"));
        m_sandbox.WriteFile("program/config.ini",
            "[Param]\r\nserverName=127.0.0.1\r\nserverPort=" + std::to_string(m_service.Port()) + "\r\n");
        LoadParamConfig(m_config);
        // Nothing here waits for the real time-outs.
        m_client.SetTimeouts({ 5000, 5000, 5000 });
    }

    void TearDown() override { platform::OverrideProgramDir(""); }

    // The requests the service logged for `path`.
    Json::Value Requests(const std::string& path)
    {
        return m_service.AdminGetJson("/admin/requests", { { "path", path } });
    }

    // Makes the next request of `path` answer exactly `body`.
    void ReplyOnce(const std::string& path, const std::string& body)
    {
        m_service.SetFault(path, { { "replace", "1" }, { "times", "1" } }, body);
    }

    std::string ServiceFile(const std::string& name) { return m_sandbox.Path("ca/files/" + name); }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    platform::testsupport::Sandbox m_sandbox;
    caservice::testsupport::CaServiceProcess m_service { m_sandbox.Path("ca") };
    ParamConfig m_config;
    ServiceClient m_client { m_config };
};

} // namespace net::tests
