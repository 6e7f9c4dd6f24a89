// FaultTable: the faults injected per path, shared by the request threads.
#pragma once

#include "sim/caservice/Fault.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace caservice {

class FaultTable {
public:
    void Set(const std::string& path, const Fault& fault);
    // Removes the fault of `path`, or every fault when path is empty.
    void Clear(const std::string& path);
    // The fault that applies to this request, counting one use of it.
    std::optional<Fault> Take(const std::string& path, const std::string& method);
    // Waits the delay of a fault; returns early when the service stops.
    void Delay(int ms);
    void Stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::map<std::string, Fault> m_faults;
};

} // namespace caservice
