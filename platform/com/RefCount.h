// An object's reference count, starting at one, and its share in the server's count of live objects.
#pragma once

#include "ServerModule.h"

#include <atomic>
#include <cstdint>

namespace com {

class RefCount {
public:
    RefCount() { ServerModule::ObjectCreated(); }
    ~RefCount() { ServerModule::ObjectDestroyed(); }
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    std::uint32_t Increment() { return ++m_count; }
    // The owner deletes itself when this answers 0.
    std::uint32_t Decrement() { return --m_count; }

private:
    std::atomic<std::uint32_t> m_count { 1 };
};

} // namespace com
