// The stand-in's database connection.
#include "Store.h"

#include "crypto/SqlFaults.h"

#include <sqlite3.h>

namespace caservice {

Store::Store(const std::string& file)
{
    // FULLMUTEX serializes calls on this one connection inside SQLite, on top of the Store's own
    // mutex.
    if (sqlite3_open_v2(
            file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails, so the handle is closed and
        // m_db is left null for Open().
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // Waits up to 5 seconds for locks held by other connections instead of failing at once.
    sqlite3_busy_timeout(m_db, 5000);
    if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;")) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

Store::~Store()
{
    // Statements are finalized first, because SQLite will not close a connection that still has
    // unfinalized statements.
    m_statements.clear();
    sqlite3_close(m_db);
}

bool Store::Exec(std::string_view sql)
{
    auto lock = Lock();
    const std::string text(sql);
    return m_db && crypto::ExecSql(m_db, text.c_str()) == SQLITE_OK;
}

Statement& Store::Prepare(std::string_view sql)
{
    auto lock = Lock();
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(std::string(sql), std::make_unique<Statement>(m_db, sql)).first;
    return it->second->Reset();
}

void Store::EndReads()
{
    auto lock = Lock();
    for (auto& [sql, statement] : m_statements)
        statement->Reset();
}

std::string Store::Pragma(std::string_view name)
{
    auto lock = Lock();
    Statement statement(m_db, "PRAGMA " + std::string(name));
    return statement.Step() ? statement.Text(0) : std::string();
}

} // namespace caservice
