// Robust process-shared pthread mutexes in mapped files; flock tells the first opener, which initialises.
#include "RobustMutex.h"

#include "Deadline_linux.h"
#include "Descriptors_linux.h"
#include "NamedMutex.h"
#include "Paths.h"
#include "SemaphoreFolder.h"
#include "WriteRights_linux.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::uint32_t kMagic = 0x4D425256; // "VRBM"

struct SharedBlock {
    std::uint32_t magic;
    pthread_mutex_t mutex;
};

SharedBlock* Block(void* mapped)
{
    return static_cast<SharedBlock*>(mapped);
}

// Only this user may reach it: its own, closed to group and others.
bool IsOwnPrivateEntry(int fd, mode_t type)
{
    struct stat st { };
    return ::fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == type && IsOwnPrivate(st);
}

// The file `name` in the user's folder `folder`, opened through no link at either level.
int OpenMutexFile(const std::string& folder, const std::string& name)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return -1;
    int fd = -1;
    if (IsOwnPrivateEntry(dir, S_IFDIR))
        fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd >= 0 && !IsOwnPrivateEntry(fd, S_IFREG)) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

bool IsStillNamed(int fd)
{
    struct stat st { };
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// A file removed by a last closer while it was being opened makes another try.
constexpr int kOpenAttempts = 8;

} // namespace

RobustMutex::~RobustMutex()
{
    Close();
}

bool RobustMutex::Open(const std::string& name)
{
    Close();
    const std::string folder = UserSemaphoreFolder();
    if (name.empty() || folder.empty())
        return false;
    const std::string file = LockFileName(name) + ".mutex";
    m_path = JoinPath(folder, file);
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        m_fd = OpenMutexFile(folder, file);
        if (m_fd < 0)
            break;
        // An exclusive lock is free only when no other handle has the file open: then nobody uses the
        // mutex and it is made afresh. Every open handle keeps a shared lock.
        const bool first = FlockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0;
        if (!first && (errno != EWOULDBLOCK || FlockRetrying(m_fd, LOCK_SH) != 0))
            break;
        if (!IsStillNamed(m_fd)) {
            ::close(m_fd);
            m_fd = -1;
            continue;
        }
        if (!Initialise(first))
            break;
        m_existed = !first;
        return true;
    }
    Close();
    return false;
}

bool RobustMutex::Initialise(bool first)
{
    if (first && ::ftruncate(m_fd, sizeof(SharedBlock)) != 0)
        return false;
    struct stat st { };
    if (::fstat(m_fd, &st) != 0 || st.st_size < static_cast<off_t>(sizeof(SharedBlock)))
        return false;
    void* mapped = ::mmap(nullptr, sizeof(SharedBlock), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    m_block = mapped;
    SharedBlock* block = Block(m_block);
    if (!first)
        return block->magic == kMagic;

    std::memset(block, 0, sizeof(SharedBlock));
    pthread_mutexattr_t attributes;
    if (::pthread_mutexattr_init(&attributes) != 0)
        return false;
    const bool made = ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0
        && ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0
        && ::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK) == 0
        && ::pthread_mutex_init(&block->mutex, &attributes) == 0;
    ::pthread_mutexattr_destroy(&attributes);
    if (!made)
        return false;
    block->magic = kMagic;
    // Not atomic: another first opener may come between and make it afresh again, before anyone locks it.
    return FlockRetrying(m_fd, LOCK_SH) == 0;
}

RobustMutex::LockResult RobustMutex::Lock(std::chrono::milliseconds timeout)
{
    if (m_block == nullptr)
        return LockResult::FAILED;
    pthread_mutex_t* mutex = &Block(m_block)->mutex;
    const timespec deadline = ClockAfter(CLOCK_MONOTONIC, timeout);
    switch (::pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline)) {
    case 0:
        return LockResult::LOCKED;
    case EOWNERDEAD:
        if (::pthread_mutex_consistent(mutex) == 0)
            return LockResult::RECOVERED;
        ::pthread_mutex_unlock(mutex);
        return LockResult::FAILED;
    case ETIMEDOUT:
        return LockResult::TIMED_OUT;
    default:
        return LockResult::FAILED;
    }
}

bool RobustMutex::Unlock()
{
    return m_block != nullptr && ::pthread_mutex_unlock(&Block(m_block)->mutex) == 0;
}

void RobustMutex::Close()
{
    if (m_block != nullptr) {
        Unlock();
        ::munmap(m_block, sizeof(SharedBlock));
        m_block = nullptr;
    }
    if (m_fd >= 0) {
        // The last handle removes the file (while it still has its name: nobody else can take it away).
        if (FlockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0 && IsStillNamed(m_fd))
            ::unlink(m_path.c_str());
        ::close(m_fd);
    }
    m_fd = -1;
    m_existed = false;
}

} // namespace platform
