// Prepared statements over the SQLite C interface.
#include "SqlStatement.h"

#include "SqlFaults.h"

#include <sqlite3.h>

namespace crypto {

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql, FailureHandler onFailure)
    : m_onFailure(onFailure)
{
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused across many
    // runs.
    const int rc = sqlite3_prepare_v3(
        db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is nulled so that Valid() is false, Reset skips it and every later Step
        // fails.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        Fail(rc);
    } else if (m_statement == nullptr) {
        // For example, text that is empty or holds only a comment prepares with SQLITE_OK but
        // yields no handle.
        Fail(SQLITE_MISUSE); // no statement in the text
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

// The result is recorded before the handler runs, so if the handler throws, Failure() still
// reports it and Step keeps refusing until Reset.
void SqlStatement::Fail(int result)
{
    m_failure = result;
    if (m_onFailure != nullptr)
        m_onFailure(result);
}

SqlStatement& SqlStatement::Reset()
{
    if (m_statement != nullptr) {
        // Clearing the failure here is the only way a failed statement runs again, since Step
        // refuses while m_failure is set.
        m_failure = SQLITE_OK;
        m_running = false;
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value)
{
    // Only the first failed bind is kept, so a later bind cannot hide the cause; binding ?2 of a
    // one-parameter statement records SQLITE_RANGE even when ?1 then binds fine.
    if (const int rc = sqlite3_bind_int64(m_statement, index, value);
        rc != SQLITE_OK && m_failure == SQLITE_OK)
        m_failure = rc;
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text)
{
    // An empty view may carry a null pointer, which SQLite binds as NULL; the literal "" keeps it
    // an empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive
    // the call.
    if (const int rc = sqlite3_bind_text64(
            m_statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc != SQLITE_OK && m_failure == SQLITE_OK)
        m_failure = rc;
    return *this;
}

SqlStatement& SqlStatement::BindBlob(int index, std::string_view bytes)
{
    // As for text: "" keeps an empty blob a zero-length value rather than NULL.
    if (const int rc = sqlite3_bind_blob64(
            m_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        rc != SQLITE_OK && m_failure == SQLITE_OK)
        m_failure = rc;
    return *this;
}

bool SqlStatement::Step()
{
    // A statement that never prepared, or one with a pending bind or step failure, fails without
    // reaching SQLite; with no recorded failure the result is SQLITE_MISUSE.
    if (m_statement == nullptr || m_failure != SQLITE_OK) {
        Fail(m_failure != SQLITE_OK ? m_failure : SQLITE_MISUSE);
        return false;
    }
    // Only the first step of a run is offered to SqlFaults, so a select that returns many rows
    // counts as one operation.
    if (!m_running && SqlFaults::Strike(sqlite3_db_handle(m_statement))) {
        Fail(SQLITE_IOERR);
        return false;
    }
    const int rc = sqlite3_step(m_statement);
    // m_running stays true only while rows keep coming; SQLITE_DONE or an error ends the run, so
    // the next Step starts a new operation.
    m_running = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        // The statement is rewound before Fail, so it is ready for Reset and a new run even when
        // the handler throws.
        sqlite3_reset(m_statement);
        Fail(rc);
    }
    return false;
}

bool SqlStatement::Run()
{
    // Step returns false both at the end and on failure; m_failure tells the two apart.
    while (Step()) { }
    return m_failure == SQLITE_OK;
}

int SqlStatement::ColumnCount() const
{
    return sqlite3_column_count(m_statement);
}

std::string SqlStatement::ColumnName(int column) const
{
    const char* name = sqlite3_column_name(m_statement, column);
    // A null name gives an empty text rather than a null std::string construction.
    return name != nullptr ? std::string(name) : std::string();
}

bool SqlStatement::IsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t SqlStatement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqlStatement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The length comes from sqlite3_column_bytes, read after the text call, so embedded zero bytes
    // survive: "zwei\0two" comes back as all 8 bytes.
    return text != nullptr
        ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
        : std::string();
}

std::string SqlStatement::Blob(int column) const
{
    const void* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    // SQLite gives a null pointer for a zero-length blob, so both NULL and an empty blob return an
    // empty string.
    return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                           : std::string();
}

} // namespace crypto
