// A named mutex shared by the processes of this user, released when its holder ends, even by a crash.
#pragma once

#include "LockedFile.h"

#include <optional>
#include <string>

namespace platform {

class NamedMutex {
public:
    // Creates the mutex `name` owned by the caller. When another holder (another process, or another
    // NamedMutex of this process) has it, the mutex is opened without ownership and Existed() answers
    // true. False only when the mutex cannot be made at all.
    bool Create(const std::string& name);
    bool Existed() const { return m_existed; }
    bool IsOwned() const { return m_lock.has_value(); }
    void Release() { m_lock.reset(); }

private:
    std::optional<LockedFile> m_lock;
    bool m_existed = false;
};

// Folder of the named locks: <runtime>/velmora/locks.
std::string NamedLockFolder();
// A name of the Windows object namespace as one file name ('/' and '\' become '_').
std::string LockFileName(const std::string& name);

} // namespace platform
