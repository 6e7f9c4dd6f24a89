// The start-up check's work: parameters, device report, version check and the offered update.
#pragma once

#include "net/OcxVersionCheck.h"

#include <string>

struct ParamConfig;
class IUpdateQuestion;
class IInstallerVerifier;
class IInstallerLauncher;

// Runs on the start-up window's worker thread; the question, the signature check and the installer
// start are injected so that the flow runs without windows.
class CStartupCheck {
public:
    static constexpr int RESULT_CONTINUE = 0;
    static constexpr int RESULT_INSTALLER_STARTED = 1;

    CStartupCheck(ParamConfig& config, IUpdateQuestion& question, IInstallerVerifier& verifier,
        IInstallerLauncher& launcher);

    // The whole check; RESULT_INSTALLER_STARTED when an update installer was started.
    int Run(const std::string& deviceId, const std::string& programVersion);
    // Offers the update of `reply` when it is newer than `programVersion`.
    int CheckForUpdate(const net::OcxCheckReply& reply, const std::string& programVersion);

    // "setup" in the current folder.
    static std::string InstallerPath();

private:
    ParamConfig& m_config;
    IUpdateQuestion& m_question;
    IInstallerVerifier& m_verifier;
    IInstallerLauncher& m_launcher;
};
