// The cross-process lock "ROVA_SEMPHORE" around the exports: one holder, bounded wait.
#pragma once

namespace tesker {

class KeyLock {
public:
    // Creates or opens the lock, logging which; without it the exports run unlocked.
    static void Open();
    static void Close();
    // Waits at most 30 seconds; on time-out goes on unlocked. A holder that ended is taken over.
    static void Acquire();
    static void Release();
};

} // namespace tesker
