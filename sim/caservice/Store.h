// Store: the stand-in's SQLite file (WAL, synchronous=NORMAL) with reused prepared statements.
#pragma once

#include "crypto/SqlStatement.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace caservice {

using Statement = crypto::SqlStatement;

// One connection shared by all request threads: hold Lock() while using statements.
class Store {
public:
    // Opens or creates the database file; Open() tells whether that worked.
    explicit Store(const std::string& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool Open() const { return m_db != nullptr; }
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }
    // Runs statements without parameters (schema); false on error.
    bool Exec(std::string_view sql);
    // The cached statement for `sql`, reset and ready to bind.
    Statement& Prepare(std::string_view sql);
    // Rewinds every cached statement, so that no read stays open past a request: other processes' writes
    // are then seen, and the next write does not fail on an old snapshot.
    void EndReads();
    // The value of a PRAGMA, for checks of the connection's settings.
    std::string Pragma(std::string_view name);

private:
    sqlite3* m_db = nullptr;
    std::recursive_mutex m_mutex;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> m_statements;
};

} // namespace caservice
