// Statement: one prepared SQLite statement with bound parameters.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace caservice {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return m_stmt != nullptr; }
    // Clears the bindings and rewinds, ready for the next run.
    Statement& Reset();
    // Parameters are numbered from 1.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    // One step: true while a row is available.
    bool Step();
    // Runs to the end; true when it finished without error.
    bool Run();

    std::string Text(int column) const;
    std::int64_t Int(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

} // namespace caservice
