// The cross-process lock "ROVA_SEMPHORE" around the exports: counted, not owned, bounded wait.
#pragma once

namespace tesker {

class KeyLock {
public:
    // Creates or opens the semaphore (count 1), logging which; without it the exports run unlocked.
    static void Open();
    static void Close();
    // Waits at most 30 seconds; on time-out releases once and goes on unlocked.
    static void Acquire();
    static void Release();
};

} // namespace tesker
