// A named counting semaphore shared by all processes of the machine.
#pragma once

#include "LockedFile.h"
#include "SemaphoreFolder.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// Units taken by a process that ends (or crashes) without releasing them are given back: each handle keeps
// the number of units it holds in a held record file, and waiters return the units of records nobody holds
// any more. When the last handle closes the semaphore is gone, as on Windows, and the next Open creates it
// afresh with its initial count.
// The semaphore and its records belong to the user: other users can neither post nor take it, and its
// folder (0700, never a link) is refused when someone else made it.
class NamedSemaphore {
public:
    enum class WaitResult { Signaled, TimedOut, Failed };

    NamedSemaphore() = default;
    ~NamedSemaphore();
    NamedSemaphore(const NamedSemaphore&) = delete;
    NamedSemaphore& operator=(const NamedSemaphore&) = delete;

    // Opens the semaphore `name`, creating it with `initialCount` when no process of this user has it open
    // (an existing one keeps its count). `maximumCount` bounds the releases made through this handle. False
    // for a bad count or when it cannot be made safely.
    bool Open(const std::string& name, unsigned initialCount, unsigned maximumCount);
    bool Existed() const { return m_existed; }
    bool IsOpen() const { return m_handle != nullptr; }

    // Takes one unit, waiting at most `timeout`. Safe to call from several threads.
    WaitResult Wait(std::chrono::milliseconds timeout);
    // Gives one unit back; false when the count is at its maximum (nothing changes then).
    bool Release();
    // The current count (for tests and diagnostics).
    std::optional<unsigned> Count() const;
    // Closes the handle; units still taken through it are given back.
    void Close();

private:
    unsigned Reclaim();
    bool HasHolders() const;
    void Record();

    void* m_handle = nullptr;
    int m_ledgerFd = -1; // kept open so that a release locks the ledger without opening it
    std::string m_ledgerPath;
    std::string m_semName;
    std::string m_folder;
    unsigned m_maximum = 0;
    bool m_existed = false;
    std::optional<LockedFile> m_holder;
    unsigned m_held = 0;
    std::mutex m_mutex;
};

} // namespace platform
