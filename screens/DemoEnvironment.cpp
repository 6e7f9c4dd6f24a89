// The demo environment of the screens program.
#include "screens/DemoEnvironment.h"

#include "framework/Resources.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <cstdio>

namespace screens {

// The header declares `m_sandbox` before `m_service`, so the sandbox already exists when the
// service is handed its "ca" data folder.
DemoEnvironment::DemoEnvironment()
    : m_binDir(platform::ProgramDir())
    , m_service(m_sandbox.Path("ca"))
{
    // The resource folder is redirected first, so it stays pointed at the build's resources even
    // when a later step fails.
    framework::OverrideResourceDir(platform::JoinPath(m_binDir, "resources"));
    // On each early return `m_ready` stays false, so Ready() reports the failure and standard
    // error says which step failed.
    if (!m_service.Running()) {
        std::fprintf(stderr, "screens: caservice did not start\n");
        return;
    }
    // The program folder is redirected into the sandbox before config.ini is written there, so
    // LoadParamConfig reads the service's local address and port from it.
    platform::OverrideProgramDir(m_sandbox.MakeDir("program"));
    m_sandbox.WriteFile("program/config.ini",
        "[Param]\r\nserverName=127.0.0.1\r\nserverPort=" + std::to_string(m_service.Port())
            + "\r\nmsgURL=" + m_service.BaseUrl() + "/corvane/servicecenter.html\r\n");
    LoadParamConfig(m_config);
    // A tool that does not start yields -1, which is non-zero and so fails registration the same
    // way a failing exit code does.
    if (RunTool("comreg", { "/s", platform::JoinPath(m_binDir, "libCAControl.so") }) != 0) {
        std::fprintf(stderr, "screens: the CA control stand-in could not be registered\n");
        return;
    }
    m_ready = true;
}

// The empty strings clear the program-folder and resource-folder redirections set up by the
// constructor.
DemoEnvironment::~DemoEnvironment()
{
    m_service.Stop();
    platform::OverrideProgramDir("");
    framework::OverrideResourceDir("");
}

std::string DemoEnvironment::ProgramDir() const
{
    return m_sandbox.Path("program");
}

int DemoEnvironment::RunTool(const std::string& name, const std::vector<std::string>& arguments)
{
    platform::ChildProcess child;
    // Standard output and standard error of a tool both go to <sandbox>/<name>.out.
    if (!child.Start(platform::JoinPath(m_binDir, name), arguments,
            { .outputFile = m_sandbox.Path(name + ".out"), .errorFile = m_sandbox.Path(name + ".out") }))
        return -1;
    return child.Wait();
}

bool DemoEnvironment::InsertKeyWithCertificate(const std::string& taxId, const std::string& companyName)
{
    // The paths are named after `taxId`, so a second call with the same tax id reuses the same
    // paths. The `&&` chain stops at the first tool that fails.
    const std::string set = m_sandbox.Path("keyset-" + taxId);
    const std::string image = m_sandbox.Path("key-" + taxId + ".zfk");
    return RunTool("cacert",
               { "--data", m_sandbox.Path("ca"), "--tax", taxId, "--name", companyName, "--out", set })
        == 0
        && RunTool("zfkey", { "create", image }) == 0 && RunTool("zfkey", { "provision", image, set }) == 0
        && RunTool("zfkey", { "insert", image }) == 0;
}

} // namespace screens
