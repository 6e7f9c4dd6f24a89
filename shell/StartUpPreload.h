// What Corvane's start will soon need, made ready on a worker thread beside it.
#pragma once

#include <thread>

// First the transport library, which the start-up check needs for its first request, then the font
// configuration, which the main window's first text needs. Create it once the application object exists.
class CStartUpPreload {
public:
    CStartUpPreload();
    // Waits for the worker.
    ~CStartUpPreload();
    CStartUpPreload(const CStartUpPreload&) = delete;
    CStartUpPreload& operator=(const CStartUpPreload&) = delete;

private:
    std::thread m_thread;
};
