// File locks on flock(2): each open description holds its own lock, so threads exclude each other too.
#include "FileLock.h"

#include "Descriptors_linux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(const std::string& path, Mode mode)
{
    int flags = mode == Mode::Exclusive ? O_RDWR | O_CREAT : O_RDONLY;
    m_fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0)
        return;
    int operation = mode == Mode::Exclusive ? LOCK_EX : LOCK_SH;
    if (FlockRetrying(m_fd, operation) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
