// The main program reached through the process list, a process start and a posted window message.
#pragma once

#include "watcher/CorvaneLink.h"

namespace watcher {

inline constexpr const char* kCorvaneProgram = "Corvane";
inline constexpr const char* kCorvaneArgument = "USBKey";
inline constexpr const char* kCorvaneWindowTitle = "NorvaleVelmoraCA证书助手";

class CorvaneProcessLink : public CorvaneLink {
public:
    // A process whose program base name is exactly "Corvane".
    bool IsCorvaneRunning() override;
    // "Corvane" taken relative to the current folder, never searched on PATH.
    bool StartCorvane() override;
    // Goes nowhere when no window carries the main window's title.
    void NotifyCorvane(long lParam) override;
};

} // namespace watcher
