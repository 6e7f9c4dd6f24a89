// CNelvixApp: one copy per logon (mutex "FirstName"), then the window's life.
#pragma once

#include "watcher/NelvixDlg.h"

class CNelvixApp {
public:
    static constexpr const char* kMutexName = "FirstName";

    explicit CNelvixApp(CNelvixDlg::ControlFactory createControl)
        : m_createControl(std::move(createControl))
    {
    }

    // The process's exit code; 0 at once when another copy holds the mutex.
    int Run(int argc, char** argv);

private:
    // The window's life; the control and the poll thread are gone when it returns.
    void RunWindow(int argc, char** argv);

    CNelvixDlg::ControlFactory m_createControl;
};
