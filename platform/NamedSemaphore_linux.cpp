// Named semaphores on sem_open, with held files that give back the units of ended holders.
#include "NamedSemaphore.h"

#include "Deadline_linux.h"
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

constexpr const char* kLedgerName = ".lock";
constexpr const char* kHolderPrefix = "h-";
// Wait wakes at least this often to reclaim the units of ended holders.
constexpr std::chrono::milliseconds kReclaimInterval { 100 };

sem_t* Sem(void* handle)
{
    return static_cast<sem_t*>(handle);
}

std::string Uid()
{
    return std::to_string(::geteuid());
}

// "h-<pid>-<serial>": the only names a handle writes, and the only ones reclaimed.
bool IsHolderRecord(const std::string& name)
{
    // For example, "h-123-0" matches, while "h-12", "h--1" and "h-1-x" do not.
    if (!name.starts_with(kHolderPrefix))
        return false;
    const std::string rest = name.substr(2);
    const std::size_t dash = rest.find('-');
    auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string::npos && digits(std::string_view(rest).substr(0, dash))
        && digits(std::string_view(rest).substr(dash + 1));
}

// The ledger lock through a descriptor a handle keeps open (the hot path of Release).
class HeldLedger {
public:
    // Blocks on flock, retrying on EINTR. A negative descriptor locks nothing; Release then holds
    // the ledger through the LockedFile it opened.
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

// Text that is not a number parses as 0, so such a record gives back no units.
unsigned ParseCount(const std::string& text)
{
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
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
    const std::string userFolder = UserSemaphoreFolder();
    if (userFolder.empty())
        return false;
    m_ledgerPath = JoinPath(userFolder, kLedgerName);
    // The ledger lock is held until Open returns. Finding holders, recreating the semaphore and
    // adding this handle's record therefore happen as one step among the processes of the user.
    std::optional<LockedFile> ledger = LockedFile::Lock(m_ledgerPath, 0600);
    const std::string file = LockFileName(name);
    m_folder = JoinPath(userFolder, file + ".sem");
    if (!ledger || !MakePrivateDir(m_folder))
        return false;
    // Per user: nobody else can post it, or wait it away.
    m_semName = "/velmora." + Uid() + "." + file;
    m_maximum = maximumCount;

    // Opens an existing semaphore only, without O_CREAT. Reclaim runs first, so records of ended
    // processes do not count as holders.
    sem_t* existing = ::sem_open(m_semName.c_str(), 0);
    m_handle = existing == SEM_FAILED ? nullptr : existing;
    if (m_handle != nullptr)
        Reclaim();
    if (m_handle != nullptr && HasHolders()) {
        m_existed = true;
    } else {
        // Nobody has it open: whatever is left belongs to ended processes.
        if (m_handle != nullptr)
            ::sem_close(Sem(m_handle));
        ::sem_unlink(m_semName.c_str());
        // The stale name was unlinked just before, so O_EXCL creates a fresh semaphore with
        // initialCount. A count left behind by ended processes is thrown away.
        sem_t* created = ::sem_open(m_semName.c_str(), O_CREAT | O_EXCL, 0600, initialCount);
        if (created == SEM_FAILED) {
            m_handle = nullptr;
            return false;
        }
        m_handle = created;
        m_existed = false;
    }
    static std::atomic<unsigned> serial { 0 };
    const std::string holderName
        = kHolderPrefix + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    // The record starts at "0" units and stays locked until Close or the end of the process. That
    // lock is what marks this handle as live to others.
    m_holder = LockedFile::Create(JoinPath(m_folder, holderName), "0", 0600);
    if (!m_holder) {
        ::sem_close(Sem(m_handle));
        m_handle = nullptr;
        return false;
    }
    m_held = 0;
    // The descriptor is kept for Release. If this open fails, m_ledgerFd stays -1 and Release
    // locks the ledger through a LockedFile instead.
    m_ledgerFd = ::open(m_ledgerPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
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
        // Each wait slice is at most kReclaimInterval, given as a realtime absolute time. With a
        // 250 ms timeout, the slices are 100, 100 and about 50 ms. After the last reclaim, if
        // nothing came back, the wait times out.
        const timespec until
            = ClockAfter(CLOCK_REALTIME, std::clamp(left, std::chrono::milliseconds(0), kReclaimInterval));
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
        // After each timed-out slice, ended holders are reclaimed under the ledger lock. If units
        // came back, the loop tries again even past the deadline, with a slice clamped to zero.
        unsigned returned = 0;
        if (std::optional<LockedFile> ledger = LockedFile::Lock(m_ledgerPath, 0600))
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
    // Without a kept descriptor, the ledger is held through this LockedFile, and HeldLedger(-1)
    // does nothing.
    if (m_ledgerFd < 0)
        opened = LockedFile::Lock(m_ledgerPath, 0600);
    HeldLedger ledger(m_ledgerFd);
    int value = 0;
    // The count is checked against m_maximum while the ledger is held, so Release, Reclaim and
    // Close of other handles cannot post between the check and the post.
    if (::sem_getvalue(Sem(m_handle), &value) != 0 || value >= static_cast<int>(m_maximum))
        return false;
    if (::sem_post(Sem(m_handle)) != 0)
        return false;
    // m_held only drops for units this handle took. A release beyond them still posts but leaves
    // the record as it is.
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
    std::optional<LockedFile> ledger = LockedFile::Lock(m_ledgerPath, 0600);
    // Every unit this handle still holds is posted back, capped at the maximum. m_held ends at 0
    // either way.
    for (; m_held > 0; --m_held) {
        int value = 0;
        if (::sem_getvalue(Sem(m_handle), &value) == 0 && value < static_cast<int>(m_maximum))
            ::sem_post(Sem(m_handle));
    }
    // The own record goes before Reclaim and HasHolders, so this handle no longer counts as a
    // holder.
    if (m_holder)
        m_holder->Remove();
    m_holder.reset();
    Reclaim();
    ::sem_close(Sem(m_handle));
    m_handle = nullptr;
    // With no live record left, the name is unlinked so the next Open creates it afresh.
    if (!HasHolders()) {
        ::sem_unlink(m_semName.c_str());
        // Only an empty folder goes; anything else in it stays as it is.
        ::rmdir(m_folder.c_str());
    }
}

// Gives back the units of holder records whose holders ended. Called with the ledger lock. Links and files
// of other names are left alone.
unsigned NamedSemaphore::Reclaim()
{
    unsigned returned = 0;
    std::error_code ec;
    // An unreadable folder gives an empty iteration and 0 returned. The own record is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsHolderRecord(name) || (m_holder && entry.path() == m_holder->Path()))
            continue;
        // TryLock without create skips a record removed meanwhile, and with O_NOFOLLOW it refuses
        // links. A lock that succeeds means no process holds the record.
        std::optional<LockedFile> abandoned = LockedFile::TryLock(entry.path(), false);
        if (!abandoned)
            continue;
        // For example, a record "3" while the count is at maximum - 1: one post succeeds and
        // returned is 1. The other two units are dropped, and the record is removed anyway.
        for (unsigned units = ParseCount(abandoned->Read()); units > 0; --units) {
            int value = 0;
            if (::sem_getvalue(Sem(m_handle), &value) == 0 && value < static_cast<int>(m_maximum)
                && ::sem_post(Sem(m_handle)) == 0)
                ++returned;
        }
        abandoned->Remove();
    }
    return returned;
}

// After Reclaim, every holder record left belongs to a live handle.
bool NamedSemaphore::HasHolders() const
{
    std::error_code ec;
    // Any holder record other than this handle's own counts, locked or not, so the answer reflects
    // live handles only right after Reclaim. Links are ignored, and an unreadable folder gives
    // false.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec))
        if (IsHolderRecord(entry.path().filename().string()) && !entry.is_symlink()
            && !(m_holder && entry.path() == m_holder->Path()))
            return true;
    return false;
}

void NamedSemaphore::Record()
{
    // The record holds m_held in decimal, truncated and rewritten in place.
    if (m_holder)
        m_holder->Rewrite(std::to_string(m_held));
}

} // namespace platform
