// Prepared statements over the SQLite C interface.
#include "Statement.h"

namespace caservice {

Statement::Statement(sqlite3* db, std::string_view sql)
{
    // On failure m_stmt stays null and Valid() reports it. Step and Run then return false without
    // touching SQLite.
    if (sqlite3_prepare_v3(
            db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
        != SQLITE_OK)
        m_stmt = nullptr;
}

Statement::~Statement()
{
    // sqlite3_finalize accepts a null statement, so a failed prepare needs no check here.
    sqlite3_finalize(m_stmt);
}

Statement& Statement::Reset()
{
    // Clears a failure latched by Bind or Step, which would otherwise make every later Step return
    // false.
    m_failed = false;
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string_view's data need not outlive the
    // call.
    if (sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        m_failed = true;
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

bool Statement::Step()
{
    if (!m_stmt || m_failed)
        return false;
    int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_failed = true;
    return rc == SQLITE_ROW;
}

bool Statement::Run()
{
    while (Step()) { }
    // True only for a prepared statement that ran without a bind or step error.
    return m_stmt && !m_failed;
}

std::string Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The length comes from sqlite3_column_bytes, so embedded NUL bytes survive. A NULL column
    // gives an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                : std::string();
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

} // namespace caservice
