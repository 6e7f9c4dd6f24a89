// Reads the font configuration on a worker thread while a program starts.
#pragma once

#include <thread>

namespace framework {

// The first text a window draws waits for the font configuration to be read and the skin's face to be
// opened; this does both beside the start-up work. Needs the application object for its whole life.
class FontWarmUp {
public:
    FontWarmUp();
    // Waits for the worker.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread m_thread;
};

} // namespace framework
