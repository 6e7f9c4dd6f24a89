// The demo environment the screens are shown against: a sandbox, the CA service with its demo data, the
// CA control stand-in registered, and virtual keys on request.
#pragma once

#include "config/ParamConfig.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <string>
#include <vector>

namespace screens {

class DemoEnvironment {
public:
    // Points the system root, home and XDG folders into a sandbox, makes the program folder inside it with
    // a config.ini for the service, starts the service and registers the control stand-in.
    DemoEnvironment();
    ~DemoEnvironment();
    DemoEnvironment(const DemoEnvironment&) = delete;
    DemoEnvironment& operator=(const DemoEnvironment&) = delete;

    // False when a part could not be set up (what failed is on standard error).
    bool Ready() const { return m_ready; }

    platform::testsupport::Sandbox& Sandbox() { return m_sandbox; }
    caservice::testsupport::CaServiceProcess& Service() { return m_service; }
    ParamConfig& Config() { return m_config; }
    // The folder the programs and libraries were built into (beside this program).
    const std::string& BinDir() const { return m_binDir; }
    // The program folder the pages see (config.ini, downcert, oldcert), inside the sandbox.
    std::string ProgramDir() const;

    // Runs a program of the build folder and waits for it: its exit code, -1 when it did not start.
    int RunTool(const std::string& name, const std::vector<std::string>& arguments);
    // Issues a certificate set for the taxpayer from the service's demo CA, provisions a new virtual key
    // with it and inserts the key.
    bool InsertKeyWithCertificate(const std::string& taxId, const std::string& companyName);

private:
    std::string m_binDir;
    platform::testsupport::Sandbox m_sandbox;
    caservice::testsupport::CaServiceProcess m_service;
    ParamConfig m_config;
    bool m_ready = false;
};

} // namespace screens
