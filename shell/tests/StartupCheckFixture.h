// Fixture of the start-up check tests: caservice, a sandboxed program folder as the current folder,
// and recording stand-ins for the question, the signature check and the installer start.
#pragma once

#include "net/tests/ServiceFixture.h"
#include "shell/InstallerLauncher.h"
#include "shell/InstallerVerifier.h"
#include "shell/UpdateQuestion.h"

#include <deque>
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

// Accepts files that begin with the marker, as a valid signature would.
class MarkerVerifier : public IInstallerVerifier {
public:
    static constexpr std::string_view kMarker = "#!/bin/sh\n# signed\n";
    bool Verify(const std::string&, const std::string& path) override
    {
        checked.push_back(path);
        std::ifstream in(path, std::ios::binary);
        std::string head(kMarker.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        return in && head == kMarker;
    }
    std::vector<std::string> checked;
};

class RecordingLauncher : public IInstallerLauncher {
public:
    bool Start(const std::string& path, const std::vector<std::string>& arguments) override
    {
        started.push_back({ path, arguments });
        return real.Start(path, arguments);
    }
    struct Launch {
        std::string path;
        std::vector<std::string> arguments;
    };
    std::vector<Launch> started;
    CShellInstallerLauncher real;
};

class StartupCheckFixture : public net::tests::ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_sandbox.Path("program"));
        net::ServiceClient::SetDefaultTimeouts({ 3000, 3000, 3000 });
    }

    void TearDown() override
    {
        net::ServiceClient::SetDefaultTimeouts({});
        std::filesystem::current_path(m_previousFolder);
        ServiceFixture::TearDown();
    }

    void OfferVersion(const std::string& version, const std::string& type = "1")
    {
        ASSERT_EQ(200,
            m_service.AdminPost("/admin/versions",
                { { "ocxType", "1" }, { "ocxName", "CERTCLIENT" }, { "ocxVersion", version },
                    { "ocxUrl", m_service.BaseUrl() + "/corvane/uploadFile/setup.exe" } }));
        if (type != "1")
            ReplyOnce("/corvane/ocxJson/ocxVersionCheck.action",
                R"({"resultCode":"0","resultDesc":"ok","ocxName":"CERTCLIENT","ocxVersion":")" + version
                    + R"(","ocxType":")" + type + R"(","ocxUrl":"x"})");
    }

    // The installer the service hands out; it writes its arguments to "launched" in the current folder.
    void ServeInstaller(bool signedByPublisher)
    {
        const std::string body = std::string(signedByPublisher ? MarkerVerifier::kMarker : "#!/bin/sh\n")
            + "echo \"$@\" > launched\n";
        ASSERT_EQ(200,
            m_service.AdminPost("/admin/downloads", { { "path", "/corvane/uploadFile/setup.exe" } }, body));
    }

    std::string ProgramFile(const std::string& name) { return m_sandbox.Path("program/" + name); }

    RecordingQuestion m_question;
    MarkerVerifier m_verifier;
    RecordingLauncher m_launcher;
    std::filesystem::path m_previousFolder;
};

} // namespace shell::tests
