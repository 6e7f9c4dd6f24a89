// A named mutex shared by this user's processes, in a small file in shared memory: uncontended locking
// makes no system call, and a holder that ends while holding it (even by a crash) leaves it to the next
// locker.
#pragma once

#include <chrono>
#include <string>

namespace platform {

// The file lives in UserSemaphoreFolder() and keeps its folder's rules: 0600, this user's own, never
// reached through a link. Locked and unlocked on the same thread; not re-entrant.
class RobustMutex {
public:
    // Recovered: the previous holder ended while holding it; the caller holds it now.
    enum class LockResult { LOCKED, RECOVERED, TIMED_OUT, FAILED };

    RobustMutex() = default;
    ~RobustMutex();
    RobustMutex(const RobustMutex&) = delete;
    RobustMutex& operator=(const RobustMutex&) = delete;

    // Opens the mutex `name`, creating it unlocked when no other handle has it open (Existed() false).
    // False when it cannot be made safely.
    bool Open(const std::string& name);
    bool Existed() const { return m_existed; }
    bool IsOpen() const { return m_block != nullptr; }

    // Waits at most `timeout`. Safe to call from several threads.
    LockResult Lock(std::chrono::milliseconds timeout);
    // False when the calling thread does not hold it.
    bool Unlock();
    // Unlocks it when the calling thread holds it, then closes; no other thread may hold it through this
    // handle then. The last handle to close removes the file.
    void Close();

private:
    bool Initialise(bool created);

    int m_fd = -1; // holds a shared lock: an exclusive one is free only when no other handle is open
    std::string m_path;
    void* m_block = nullptr;
    bool m_existed = false;
};

} // namespace platform
