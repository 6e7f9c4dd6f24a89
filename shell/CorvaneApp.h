// The application object: configuration, the single-instance path and the one modal run of the main window.
#pragma once

#include "config/ParamConfig.h"

#include <memory>
#include <string>
#include <vector>

class CShellServices;

class CCorvaneApp {
public:
    // Every collaborator is owned by the caller and must outlive Run.
    explicit CCorvaneApp(CShellServices& services);

    // Needs a QApplication. Returns the process's exit code.
    int Run(const std::vector<std::string>& arguments);

    // When a main window of this program runs already: shows it, brings it to the front and answers true.
    static bool ActivateRunningInstance();

    ParamConfig& Config() { return m_config; }

private:
    ParamConfig m_config;
    CShellServices& m_services;
};
