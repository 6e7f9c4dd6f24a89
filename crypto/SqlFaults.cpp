// The fault plan is process-wide: one armed file, one counter, one lock.
#include "SqlFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace crypto {
namespace {

// Read without the lock on Strike's fast path and written only under g_lock, so a disarmed plan
// costs one atomic load.
std::atomic<bool> g_armed { false };
std::mutex g_lock;
std::string g_file;
int g_failAt = 0;
int g_count = 0;
// Per thread, so an Unobserved scope on one thread leaves the other threads' operations counted.
thread_local bool t_unobserved = false;

// Falls back to the path as given when weakly_canonical fails, so Arm and Strike still compare the
// same spelling.
std::string Canonical(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

} // namespace

void SqlFaults::Arm(const std::string& file, int n)
{
    std::lock_guard guard(g_lock);
    g_file = Canonical(file);
    g_failAt = n;
    g_count = 0;
    g_armed = true;
}

void SqlFaults::Disarm()
{
    std::lock_guard guard(g_lock);
    g_armed = false;
    g_file.clear();
}

int SqlFaults::Count()
{
    std::lock_guard guard(g_lock);
    return g_count;
}

bool SqlFaults::Strike(sqlite3* db)
{
    if (!g_armed.load() || t_unobserved || db == nullptr)
        return false;
    const char* name = sqlite3_db_filename(db, "main");
    if (name == nullptr || *name == '\0')
        return false;
    // Canonicalised before taking the lock, so the filesystem call never runs while g_lock is
    // held.
    const std::string file = Canonical(name);
    std::lock_guard guard(g_lock);
    // Rechecked under the lock, because a Disarm between the unlocked check and here must stop the
    // strike.
    if (!g_armed || file != g_file)
        return false;
    // Every matching operation is counted, and only the one that brings the count to n fails; with
    // n = 0 the count never equals it, so nothing fails.
    return ++g_count == g_failAt;
}

// The previous flag is saved so that a nested scope restores it on exit instead of clearing it
// early.
SqlFaults::Unobserved::Unobserved()
    : m_before(t_unobserved)
{
    t_unobserved = true;
}

SqlFaults::Unobserved::~Unobserved()
{
    t_unobserved = m_before;
}

int ExecSql(sqlite3* db, const char* sql)
{
    if (SqlFaults::Strike(db))
        return SQLITE_IOERR;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace crypto
