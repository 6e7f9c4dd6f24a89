// SqlStatement: one prepared SQLite statement with bound parameters, kept for reuse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace crypto {

class SqlStatement {
public:
    // Told the SQLite result when preparing or a step fails; it may throw, and the statement stays sound.
    using FailureHandler = void (*)(int result);

    // A statement that does not prepare is not Valid() and fails every step.
    SqlStatement(sqlite3* db, std::string_view sql, FailureHandler onFailure = nullptr);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool Valid() const { return m_statement != nullptr; }
    // Rewinds and clears the bindings and any failure, ready for the next run.
    SqlStatement& Reset();
    // Parameters are numbered from 1; an empty text or blob is bound as such, never as NULL. A failed bind
    // fails the next step.
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& BindBlob(int index, std::string_view bytes);
    // One step: true while a row is available, false when done or failed (the statement is then rewound).
    bool Step();
    // Runs to the end; true when it finished without failure.
    bool Run();
    // The SQLite result of the failure since the last Reset, 0 (SQLITE_OK) when none.
    int Failure() const { return m_failure; }

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;

private:
    void Fail(int result);

    sqlite3_stmt* m_statement = nullptr;
    FailureHandler m_onFailure;
    int m_failure = 0;
    bool m_running = false; // a row was returned and the run goes on
};

} // namespace crypto
