// Fixture of the start-up check tests: caservice, a sandboxed program folder as the current folder with the
// service's publisher key beside the program, and a recording stand-in for the question.
#pragma once

#include "net/tests/ServiceFixture.h"
#include "shell/UpdateQuestion.h"
#include "sim/caservice/testsupport/InstallerPublisher.h"

#include <filesystem>
#include <vector>

namespace shell::tests {

class RecordingQuestion : public IUpdateQuestion {
public:
    int Ask(const TipContent& content) override
    {
        asked.push_back(content);
        return answer;
    }
    int answer = 2;
    std::vector<TipContent> asked;
};

class StartupCheckFixture : public net::tests::ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_sandbox.Path("program"));
        m_sandbox.WriteFile("program/publisher.pem", ReadFile(m_sandbox.Path("ca/publisher/publisher.pem")));
        net::ServiceClient::SetDefaultTimeouts({ 3000, 3000, 3000 });
    }

    void TearDown() override
    {
        net::ServiceClient::SetDefaultTimeouts({});
        std::filesystem::current_path(m_previousFolder);
        ServiceFixture::TearDown();
    }

    // The version check offers `version` of package type `type` at `path` of the service.
    void OfferVersion(const std::string& version, const std::string& type = "1",
        const std::string& path = "/corvane/uploadFile/setup.exe")
    {
        ASSERT_EQ(200,
            m_service.AdminPost("/admin/versions",
                { { "ocxType", "1" }, { "ocxName", "CERTCLIENT" }, { "ocxVersion", version },
                    { "ocxUrl", m_service.BaseUrl() + path } }));
        if (type != "1")
            ReplyOnce("/corvane/ocxJson/ocxVersionCheck.action",
                R"({"resultCode":"0","resultDesc":"ok","ocxName":"CERTCLIENT","ocxVersion":")" + version
                    + R"(","ocxType":")" + type + R"(","ocxUrl":"x"})");
    }

    // An update installer that writes its arguments to "launched" in the current folder.
    static std::string InstallerScript(const std::string& tag = "update")
    {
        return "#!/bin/sh\n# " + tag + "\necho \"$@\" > launched\n";
    }

    // The update the service hands out, signed, its manifest naming Corvane at `version`.
    void ServeInstaller(const std::string& version = "1.1.10")
    {
        ASSERT_TRUE(m_publisher.Publish("setup.exe", InstallerScript(), "Corvane", version));
    }

    std::string ProgramFile(const std::string& name) { return m_sandbox.Path("program/" + name); }

    RecordingQuestion m_question;
    caservice::testsupport::InstallerPublisher m_publisher { m_sandbox.Path("ca") };
    std::filesystem::path m_previousFolder;
};

} // namespace shell::tests
