// Held files on flock: the kernel drops the lock when the last descriptor closes, also at a crash.
#include "LockedFile.h"

#include "Descriptors_linux.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// Truncates the file, then writes from offset 0 with pwrite, so the descriptor's file position is
// not used. Partial writes and EINTR are retried, and a write of zero bytes counts as failure.
bool WriteAt(int fd, std::string_view content)
{
    if (::ftruncate(fd, 0) != 0)
        return false;
    off_t offset = 0;
    while (!content.empty()) {
        ssize_t n = ::pwrite(fd, content.data(), content.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// O_NOFOLLOW refuses a link as the last path part, and the lock is taken before the descriptor is
// handed out. On a lock failure the descriptor is closed with errno kept, so callers can test for
// EWOULDBLOCK.
std::optional<int> OpenLocked(const std::string& path, int flags, unsigned mode, int operation)
{
    int fd = ::open(path.c_str(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return std::nullopt;
    if (FlockRetrying(fd, operation) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return std::nullopt;
    }
    return fd;
}

} // namespace

LockedFile::LockedFile(int fd, std::string path)
    : m_fd(fd)
    , m_path(std::move(path))
{
}

LockedFile::~LockedFile()
{
    Close();
}

// The moved-from object keeps m_fd at -1, so its destructor and Close release nothing.
LockedFile::LockedFile(LockedFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::move(other.m_path))
{
}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

std::optional<LockedFile> LockedFile::Create(const std::string& path, std::string_view content, unsigned mode)
{
    // The pid plus a per-process counter makes each temporary name distinct. It sits in the
    // target's folder, so link() stays within one file system.
    static std::atomic<unsigned> serial { 0 };
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string temp = folder + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    // O_EXCL fails when the temporary name already exists. The lock is held before the file gets
    // its final name.
    std::optional<int> fd = OpenLocked(temp, O_CREAT | O_EXCL, mode, LOCK_EX | LOCK_NB);
    if (!fd)
        return std::nullopt;
    ::fchmod(*fd, mode);
    // link() refuses an existing name, where rename() would replace it.
    if (!WriteAt(*fd, content) || ::link(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        ::close(*fd);
        return std::nullopt;
    }
    ::unlink(temp.c_str());
    // The temporary name has been dropped. The descriptor still holds the lock on the file, which
    // is now reachable only as `path`.
    return LockedFile(*fd, path);
}

std::optional<LockedFile> LockedFile::TryLock(const std::string& path, bool create, unsigned mode)
{
    std::optional<int> fd = OpenLocked(path, create ? O_CREAT : 0, mode, LOCK_EX | LOCK_NB);
    if (!fd)
        return std::nullopt;
    return LockedFile(*fd, path);
}

// Blocks until the lock is free. fchmod sets `mode` even on a file that already existed or was
// created under the umask.
std::optional<LockedFile> LockedFile::Lock(const std::string& path, unsigned mode)
{
    std::optional<int> fd = OpenLocked(path, O_CREAT, mode, LOCK_EX);
    if (!fd)
        return std::nullopt;
    ::fchmod(*fd, mode);
    return LockedFile(*fd, path);
}

// Reads from offset 0 with pread until end of file. An error part-way through returns whatever was
// read so far.
std::string LockedFile::Read() const
{
    std::string content;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        ssize_t n = ::pread(m_fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

bool LockedFile::Rewrite(std::string_view content)
{
    return m_fd >= 0 && WriteAt(m_fd, content);
}

// The name is unlinked while the lock is still held. This means nobody can open the file and find
// it unheld before it disappears.
void LockedFile::Remove()
{
    if (m_fd >= 0)
        ::unlink(m_path.c_str());
    Close();
}

void LockedFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool IsFileHeld(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The file counts as held only when a non-blocking lock fails with EWOULDBLOCK. A lock that
    // succeeds is dropped again by the close, and a missing file gives false.
    bool held = FlockRetrying(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace platform
