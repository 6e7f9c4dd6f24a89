// A lock on a file, shared by every process of the machine (advisory, released when its holder ends).
#pragma once

#include <string>

namespace platform {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    // Blocks until the lock on `path` is held; the file is created when missing and `mode` is Exclusive.
    FileLock(const std::string& path, Mode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened; the holder then runs without the lock.
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform
