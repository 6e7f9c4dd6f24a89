// Named semaphores on sem_open, with held files that give back the units of ended holders.
#include "NamedSemaphore.h"

#include "FileIo.h"
#include "NamedMutex.h"
#include "Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Machine-wide, beside the semaphores themselves, open to every user as the semaphore is.
constexpr const char* kShmFolder = "/dev/shm";
constexpr const char* kLedgerFolder = "/dev/shm/velmora-sem";
constexpr std::chrono::milliseconds kReclaimInterval { 100 };

sem_t* Sem(void* handle)
{
    return static_cast<sem_t*>(handle);
}

std::string LedgerPath()
{
    return JoinPath(kLedgerFolder, ".lock");
}

// Serialises opening, closing, releasing and reclaiming among all processes.
std::optional<LockedFile> LedgerLock()
{
    if (::mkdir(kLedgerFolder, 0777) == 0)
        ::chmod(kLedgerFolder, 01777);
    return LockedFile::Lock(LedgerPath(), 0666);
}

// The ledger lock through a descriptor a handle keeps open (the hot path of Release).
class HeldLedger {
public:
    explicit HeldLedger(int fd)
        : m_fd(fd)
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~HeldLedger()
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
    }
    HeldLedger(const HeldLedger&) = delete;
    HeldLedger& operator=(const HeldLedger&) = delete;

private:
    int m_fd;
};

unsigned ParseCount(const std::string& text)
{
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
}

timespec RealtimeAfter(std::chrono::milliseconds delay)
{
    timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    const long long nanos = ts.tv_nsec + static_cast<long long>(delay.count()) * 1000000LL;
    ts.tv_sec += static_cast<time_t>(nanos / 1000000000LL);
    ts.tv_nsec = static_cast<long>(nanos % 1000000000LL);
    return ts;
}

} // namespace

NamedSemaphore::~NamedSemaphore()
{
    Close();
}

bool NamedSemaphore::Open(const std::string& name, unsigned initialCount, unsigned maximumCount)
{
    Close();
    if (name.empty() || maximumCount == 0 || initialCount > maximumCount || maximumCount > SEM_VALUE_MAX)
        return false;
    std::optional<LockedFile> ledger = LedgerLock();
    if (!ledger)
        return false;
    const std::string file = LockFileName(name);
    m_semName = "/velmora." + file;
    m_folder = JoinPath(kLedgerFolder, file + ".sem");
    if (!MakeDirs(m_folder))
        return false;
    ::chmod(m_folder.c_str(), 0777);

    sem_t* existing = ::sem_open(m_semName.c_str(), 0);
    m_handle = existing == SEM_FAILED ? nullptr : existing;
    m_maximum = ParseCount(ReadWholeFile(JoinPath(m_folder, "max")).value_or("0"));
    const bool usable = m_handle != nullptr && m_maximum > 0;
    if (usable)
        Reclaim();
    if (usable && HasHolders()) {
        m_existed = true;
    } else {
        // Nobody has it open: whatever is left belongs to ended processes.
        if (m_handle != nullptr)
            ::sem_close(Sem(m_handle));
        ::sem_unlink(m_semName.c_str());
        sem_t* created = ::sem_open(m_semName.c_str(), O_CREAT | O_EXCL, 0666, initialCount);
        if (created == SEM_FAILED) {
            m_handle = nullptr;
            return false;
        }
        m_handle = created;
        ::chmod((std::string(kShmFolder) + "/sem." + m_semName.substr(1)).c_str(), 0666);
        m_maximum = maximumCount;
        ReplaceFileAtomically(JoinPath(m_folder, "max"), std::to_string(maximumCount), 0666);
        m_existed = false;
    }
    static std::atomic<unsigned> serial { 0 };
    const std::string holderName = "h-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    m_holder = LockedFile::Create(JoinPath(m_folder, holderName), "0", 0666);
    if (!m_holder) {
        ::sem_close(Sem(m_handle));
        m_handle = nullptr;
        return false;
    }
    m_held = 0;
    m_ledgerFd = ::open(LedgerPath().c_str(), O_RDWR | O_CLOEXEC);
    return true;
}

NamedSemaphore::WaitResult NamedSemaphore::Wait(std::chrono::milliseconds timeout)
{
    if (m_handle == nullptr)
        return WaitResult::Failed;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const timespec until
            = RealtimeAfter(std::clamp(left, std::chrono::milliseconds(0), kReclaimInterval));
        if (::sem_timedwait(Sem(m_handle), &until) == 0) {
            std::lock_guard guard(m_mutex);
            ++m_held;
            Record();
            return WaitResult::Signaled;
        }
        if (errno == EINTR)
            continue;
        if (errno != ETIMEDOUT)
            return WaitResult::Failed;
        unsigned returned = 0;
        if (std::optional<LockedFile> ledger = LedgerLock())
            returned = Reclaim();
        if (returned == 0 && std::chrono::steady_clock::now() >= deadline)
            return WaitResult::TimedOut;
    }
}

bool NamedSemaphore::Release()
{
    if (m_handle == nullptr)
        return false;
    std::lock_guard guard(m_mutex);
    std::optional<LockedFile> opened;
    if (m_ledgerFd < 0)
        opened = LedgerLock();
    HeldLedger ledger(m_ledgerFd);
    int value = 0;
    if (::sem_getvalue(Sem(m_handle), &value) != 0 || value >= static_cast<int>(m_maximum))
        return false;
    if (::sem_post(Sem(m_handle)) != 0)
        return false;
    if (m_held > 0) {
        --m_held;
        Record();
    }
    return true;
}

std::optional<unsigned> NamedSemaphore::Count() const
{
    int value = 0;
    if (m_handle == nullptr || ::sem_getvalue(Sem(m_handle), &value) != 0)
        return std::nullopt;
    return static_cast<unsigned>(std::max(value, 0));
}

void NamedSemaphore::Close()
{
    if (m_handle == nullptr)
        return;
    std::lock_guard guard(m_mutex);
    if (m_ledgerFd >= 0)
        ::close(m_ledgerFd);
    m_ledgerFd = -1;
    std::optional<LockedFile> ledger = LedgerLock();
    for (; m_held > 0; --m_held) {
        int value = 0;
        if (::sem_getvalue(Sem(m_handle), &value) == 0 && value < static_cast<int>(m_maximum))
            ::sem_post(Sem(m_handle));
    }
    if (m_holder)
        m_holder->Remove();
    m_holder.reset();
    Reclaim();
    ::sem_close(Sem(m_handle));
    m_handle = nullptr;
    if (!HasHolders()) {
        ::sem_unlink(m_semName.c_str());
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

// Gives back the units of held files whose holders ended. Called with the ledger lock.
unsigned NamedSemaphore::Reclaim()
{
    unsigned returned = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "max" || (m_holder && entry.path() == m_holder->Path()))
            continue;
        std::optional<LockedFile> abandoned = LockedFile::TryLock(entry.path(), false);
        if (!abandoned)
            continue;
        for (unsigned units = name.starts_with("h-") ? ParseCount(abandoned->Read()) : 0; units > 0;
             --units) {
            int value = 0;
            if (::sem_getvalue(Sem(m_handle), &value) == 0 && value < static_cast<int>(m_maximum)
                && ::sem_post(Sem(m_handle)) == 0)
                ++returned;
        }
        abandoned->Remove();
    }
    return returned;
}

// After Reclaim, every held file left belongs to a live handle.
bool NamedSemaphore::HasHolders() const
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec))
        if (entry.path().filename().string().starts_with("h-")
            && !(m_holder && entry.path() == m_holder->Path()))
            return true;
    return false;
}

void NamedSemaphore::Record()
{
    if (m_holder)
        m_holder->Rewrite(std::to_string(m_held));
}

} // namespace platform
