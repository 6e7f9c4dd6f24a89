// What the watcher does to the main program: find it, start it, tell its window about the key.
#pragma once

namespace watcher {

// Called from the poll thread only.
class CorvaneLink {
public:
    virtual ~CorvaneLink() = default;
    virtual bool IsCorvaneRunning() = 0;
    // Starts the main program with "USBKey"; false when it cannot be started.
    virtual bool StartCorvane() = 0;
    // Posts the key message to the main window: lParam 0 inserted, 1 removed.
    virtual void NotifyCorvane(long lParam) = 0;
};

} // namespace watcher
