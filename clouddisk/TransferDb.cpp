// ypdata.db on SQLite: WAL, reused prepared statements with bound parameters, one lock.
#include "TransferDb.h"

#include <sqlite3.h>

#include "crypto/SqlStatement.h"
#include "platform/DataFolders.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <cstdio>

namespace clouddisk {
namespace {

// The table is created only when absent, so this succeeds on every start against a usable file,
// and OpenTransferDb takes its failure as a sign that the file is unusable.
constexpr const char* kCreateUpload
    = "CREATE TABLE if not exists [upload] (\t\t\t\t\t\t\t[id] INTEGER  NOT NULL PRIMARY KEY AUTOINCREMENT,"
      "\t\t\t\t\t\t[md5] VARCHAR(255)  NULL,\t\t\t\t\t\t[pathname] VARCHAR(255)  NOT NULL,"
      "\t\t\t\t\t\t[filename] VARCHAR(255)  NOT NULL,\t\t\t\t\t\t[filesize] INTEGER  NOT NULL,"
      "\t\t\t\t\t\t[upsize] INTEGER  NOT NULL,\t\t\t\t\t\t[upstatus] INTEGER  NOT NULL);";

// downsize may be NULL; ToInt64 reads a NULL cell as 0 when the rows are loaded.
constexpr const char* kCreateDownload
    = "CREATE TABLE [download] (\t\t\t[id] INTEGER  PRIMARY KEY AUTOINCREMENT NOT NULL,"
      "\t\t[fileid] VARCHAR(255)  NOT NULL,\t\t[pathname] VARCHAR(255)  NOT NULL,"
      "\t\t[filename] VARCHAR(255)  NOT NULL,\t\t[filesize] INTEGER  NOT NULL,\t\t[downsize] INTEGER  NULL,"
      "\t\t[downstatus] INTEGER  NOT NULL);";

// Indexed by the Statement enum, so this order must match INSERT_UPLOAD through DELETE_DOWNLOAD;
// the methods bind each ?N placeholder by its number.
constexpr const char* kStatementTexts[] = {
    "insert into upload(md5,pathname,filename,filesize,upsize,upstatus) values(?1,?2,?3,?4,?5,?6)",
    "update upload set upsize = ?1,upstatus = ?2 where id = ?3",
    "delete from upload where id = ?1",
    "insert into download(fileid,pathname,filename,filesize,downsize,downstatus) values(?1,?2,?3,?4,?5,?6)",
    "update download set downsize = ?1 where id = ?2",
    "delete from download where id = ?1",
};

bool InsertRefused(
    const std::string& a, const std::string& b, std::int64_t size, std::int64_t offset, bool zeroSizeOk)
{
    // Both names are required, the size must not be negative (and may be zero only when allowed),
    // and the offset must lie within 0..size. Example: size 100 with offset 120 is refused; size 0
    // with offset 0 passes only for downloads.
    return a.empty() || b.empty() || size < 0 || (size == 0 && !zeroSizeOk) || offset < 0 || offset > size;
}

// Row ids travel as 32-bit numbers in the update and delete statements.
bool RowIdRefused(std::int64_t rowId)
{
    // Only negative ids are refused, because their upper 32 bits read as a negative int32.
    // Example: -1 shifts to -1 and is refused; 5 shifts to 0 and passes.
    return static_cast<std::int32_t>(rowId >> 32) < 0;
}

// Both tables have seven columns; a read row with fewer cells is skipped.
constexpr std::size_t kColumns = 7;

long long ToInt64(const std::optional<std::string>& cell)
{
    // A NULL cell counts as 0; otherwise the leading integer of the text is parsed.
    return cell ? platform::ParseLeadingInteger(*cell) : 0;
}

} // namespace

TransferDb::~TransferDb()
{
    CloseTransferDb();
}

int TransferDb::OpenTransferDb(const std::string& path)
{
    std::lock_guard guard(m_lock);
    // An earlier connection and its cached statements are dropped first, so no cached statement
    // outlives the handle it was prepared on.
    CloseLocked();
    m_openError.clear();
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
        // sqlite3_open usually returns a handle even when it fails, and that handle carries the
        // message; a null handle means SQLite could not allocate one.
        m_openError = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        std::printf("Can't open database:%s\n", path.c_str());
        std::fflush(stdout);
        CloseLocked();
        return -1;
    }
    // A locked database is retried for up to 5 seconds instead of failing at once.
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (ExecSqlLocked(kCreateUpload) != 0) {
        // Not a database this program can use (e.g. another kind of file): no connection remains.
        m_openError = sqlite3_errmsg(m_db);
        CloseLocked();
        return -1;
    }
    // Fails on every start but the first: the table exists already.
    return ExecSqlLocked(kCreateDownload);
}

void TransferDb::CloseTransferDb()
{
    std::lock_guard guard(m_lock);
    // Destruction ends here too, so the process-wide instance closes its connection at exit.
    CloseLocked();
}

void TransferDb::CloseLocked()
{
    // The grid and the cached statements are released before sqlite3_close, which refuses to close
    // while prepared statements remain.
    FreeTableLocked();
    for (std::unique_ptr<crypto::SqlStatement>& statement : m_statements)
        statement.reset();
    if (m_db)
        sqlite3_close(m_db);
    // The handle is cleared in every case, so IsOpen and every operation then see no connection.
    m_db = nullptr;
}

bool TransferDb::IsOpen() const
{
    std::lock_guard guard(m_lock);
    return m_db != nullptr;
}

std::string TransferDb::OpenError() const
{
    std::lock_guard guard(m_lock);
    return m_openError;
}

int TransferDb::ExecSql(const std::string& statement)
{
    std::lock_guard guard(m_lock);
    return ExecSqlLocked(statement);
}

int TransferDb::ExecSqlLocked(const std::string& statement)
{
    if (!m_db)
        return -1;
    // One-off statements are prepared for each call and are not cached.
    crypto::SqlStatement prepared(m_db, statement);
    // A statement that fails when it runs (a constraint, a full disk) fails like one that does not prepare.
    if (!prepared.Valid() || (!prepared.Step() && prepared.Failure() != SQLITE_OK)) {
        std::printf("SQLerror:%s \n", sqlite3_errmsg(m_db));
        std::fflush(stdout);
        return -1;
    }
    return 0;
}

int TransferDb::QueryTable(const std::string& statement)
{
    std::lock_guard guard(m_lock);
    return QueryTableLocked(statement);
}

int TransferDb::QueryTableLocked(const std::string& statement)
{
    // m_busy means an earlier grid is still held; the caller must FreeTable before querying again.
    if (!m_db || m_busy)
        return -1;
    crypto::SqlStatement prepared(m_db, statement);
    if (!prepared.Valid()) {
        std::fprintf(stderr, "SQLerror:%s \n", sqlite3_errmsg(m_db));
        return -1;
    }
    const int columns = prepared.ColumnCount();
    // Row 0 of the grid holds the column names, so the data rows are 1..m_rows.
    std::vector<std::optional<std::string>> names;
    for (int c = 0; c < columns; ++c)
        names.emplace_back(prepared.ColumnName(c));
    m_grid.push_back(std::move(names));
    while (prepared.Step()) {
        std::vector<std::optional<std::string>> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(prepared.IsNull(c) ? std::nullopt : std::optional<std::string>(prepared.Text(c)));
        m_grid.push_back(std::move(row));
    }
    // An error part way through discards the partial grid and leaves m_busy false.
    if (prepared.Failure() != SQLITE_OK) {
        std::fprintf(stderr, "SQLerror:%s \n", sqlite3_errmsg(m_db));
        m_grid.clear();
        return -1;
    }
    // Example: a header plus 3 rows makes a grid of size 4, so m_rows is 3.
    m_rows = static_cast<int>(m_grid.size()) - 1;
    m_columns = columns;
    m_busy = true;
    return m_rows;
}

std::optional<std::string> TransferDb::TableCell(int row, int column) const
{
    std::lock_guard guard(m_lock);
    // row may equal m_rows because row 0 is the header.
    if (row < 0 || column < 0 || row > m_rows || column >= m_columns || !m_busy)
        return std::nullopt;
    return m_grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TransferDb::FreeTable()
{
    std::lock_guard guard(m_lock);
    FreeTableLocked();
}

void TransferDb::FreeTableLocked()
{
    m_grid.clear();
    m_rows = 0;
    m_columns = 0;
    m_busy = false;
}

crypto::SqlStatement* TransferDb::Prepared(Statement which)
{
    if (!m_db)
        return nullptr;
    // Statements are prepared on first use and kept. A failed prepare is not cached, so the next
    // call tries again.
    std::unique_ptr<crypto::SqlStatement>& statement = m_statements[which];
    if (!statement) {
        statement = std::make_unique<crypto::SqlStatement>(m_db, kStatementTexts[which]);
        if (!statement->Valid()) {
            std::printf("SQLerror:%s \n", sqlite3_errmsg(m_db));
            std::fflush(stdout);
            statement.reset();
        }
    }
    return statement.get();
}

std::int64_t TransferDb::Write(Statement which, const std::function<void(crypto::SqlStatement&)>& bind)
{
    std::lock_guard guard(m_lock);
    crypto::SqlStatement* statement = Prepared(which);
    if (!statement)
        return -1;
    bind(*statement);
    // A false Step with no recorded failure is the finished state, the only success for these
    // writes.
    const bool done = !statement->Step() && statement->Failure() == SQLITE_OK;
    // The statement is reset after every step, successful or not, so the cached statement can be
    // bound again on the next call.
    statement->Reset();
    if (!done)
        return -1;
    // The row id is read under the same lock as the insert, so no other thread's insert can come
    // in between.
    return which == INSERT_UPLOAD || which == INSERT_DOWNLOAD ? sqlite3_last_insert_rowid(m_db) : 0;
}

std::int64_t TransferDb::InsertUploadRow(const std::string& md5, const std::string& path,
    const std::string& name, std::int64_t size, std::int64_t offset, int state)
{
    // Uploads refuse a zero-byte file, but the md5 may be empty.
    if (InsertRefused(path, name, size, offset, false))
        return -1;
    return Write(INSERT_UPLOAD, [&](crypto::SqlStatement& statement) {
        statement.Bind(1, md5).Bind(2, path).Bind(3, name).Bind(4, size).Bind(5, offset).Bind(6, state);
    });
}

int TransferDb::UpdateUploadRow(std::int64_t rowId, std::int64_t offset, int state)
{
    if (RowIdRefused(rowId))
        return -1;
    return static_cast<int>(Write(UPDATE_UPLOAD, [&](crypto::SqlStatement& statement) {
        // The row id is bound as an int32 once RowIdRefused has let it through.
        statement.Bind(1, offset).Bind(2, state).Bind(3, static_cast<std::int32_t>(rowId));
    }));
}

int TransferDb::DeleteUploadRow(std::int64_t rowId)
{
    if (RowIdRefused(rowId))
        return -1;
    return static_cast<int>(Write(DELETE_UPLOAD,
        [&](crypto::SqlStatement& statement) { statement.Bind(1, static_cast<std::int32_t>(rowId)); }));
}

std::int64_t TransferDb::InsertDownloadRow(const std::string& fileId, const std::string& folder,
    const std::string& name, std::int64_t size, std::int64_t offset, int state)
{
    // Downloads accept a zero size but need a file id.
    if (fileId.empty() || InsertRefused(folder, name, size, offset, true))
        return -1;
    return Write(INSERT_DOWNLOAD, [&](crypto::SqlStatement& statement) {
        statement.Bind(1, fileId).Bind(2, folder).Bind(3, name).Bind(4, size).Bind(5, offset).Bind(6, state);
    });
}

int TransferDb::UpdateDownloadRow(std::int64_t rowId, std::int64_t offset)
{
    if (RowIdRefused(rowId))
        return -1;
    // Only downsize is written; the download's state column is left as it is.
    return static_cast<int>(Write(
        UPDATE_DOWNLOAD, [&](crypto::SqlStatement& statement) { statement.Bind(1, offset).Bind(2, rowId); }));
}

int TransferDb::DeleteDownloadRow(std::int64_t rowId)
{
    if (RowIdRefused(rowId))
        return -1;
    return static_cast<int>(Write(DELETE_DOWNLOAD,
        [&](crypto::SqlStatement& statement) { statement.Bind(1, static_cast<std::int32_t>(rowId)); }));
}

std::vector<UploadRow> TransferDb::ReadUploadRows()
{
    std::lock_guard guard(m_lock);
    std::vector<UploadRow> rows;
    // On -1 the loop does not run; the data rows start at index 1, after the header.
    const int count = QueryTableLocked("select * from upload");
    for (int i = 1; i <= count; ++i) {
        const auto& cells = m_grid[static_cast<std::size_t>(i)];
        if (cells.size() < kColumns)
            continue;
        rows.push_back(
            { ToInt64(cells[0]), cells[1].value_or(""), cells[2].value_or(""), cells[3].value_or(""),
                ToInt64(cells[4]), ToInt64(cells[5]), static_cast<int>(ToInt64(cells[6])) });
    }
    // The grid is freed only after a successful query. A failure caused by m_busy leaves in place
    // the grid another caller still holds.
    if (count >= 0)
        FreeTableLocked();
    return rows;
}

std::vector<DownloadRow> TransferDb::ReadDownloadRows()
{
    std::lock_guard guard(m_lock);
    std::vector<DownloadRow> rows;
    const int count = QueryTableLocked("select * from download");
    for (int i = 1; i <= count; ++i) {
        const auto& cells = m_grid[static_cast<std::size_t>(i)];
        if (cells.size() < kColumns)
            continue;
        // The fileid cell is parsed as its leading integer.
        rows.push_back({ ToInt64(cells[0]), static_cast<int>(ToInt64(cells[1])), cells[2].value_or(""),
            cells[3].value_or(""), ToInt64(cells[4]), ToInt64(cells[5]),
            static_cast<int>(ToInt64(cells[6])) });
    }
    if (count >= 0)
        FreeTableLocked();
    return rows;
}

std::string TransferDbPath()
{
    return platform::JoinPath(platform::ProgramDataDir(), "ypdata.db");
}

TransferDb& ProcessTransferDb()
{
    // A function-local static, created on first use and destroyed at program exit, when its
    // destructor closes the connection.
    static TransferDb db;
    return db;
}

} // namespace clouddisk
