// The start-up check's work: parameters, device report, version check and the offered update.
#pragma once

#include "net/OcxVersionCheck.h"

#include <string>

struct ParamConfig;
class IUpdateQuestion;

// Runs on the start-up window's worker thread; the question is injected so that the flow runs without
// windows.
class CStartupCheck {
public:
    static constexpr int RESULT_CONTINUE = 0;
    static constexpr int RESULT_INSTALLER_STARTED = 1;
    // The program an update's manifest must name, and the installer's name in its private folder.
    static constexpr const char* kProgramName = "Corvane";
    static constexpr const char* kInstallerName = "setup";

    CStartupCheck(ParamConfig& config, IUpdateQuestion& question);

    // The whole check; RESULT_INSTALLER_STARTED when an update installer was started.
    int Run(const std::string& deviceId, const std::string& programVersion);
    // Offers the update of `reply` when it is newer than `programVersion`. An accepted update runs only when
    // its signature and its signed manifest (this program, a newer version, the file's hash) verify.
    int CheckForUpdate(const net::OcxCheckReply& reply, const std::string& programVersion);

private:
    ParamConfig& m_config;
    IUpdateQuestion& m_question;
};
