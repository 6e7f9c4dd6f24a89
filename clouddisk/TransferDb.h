// TransferDb: ypdata.db, the rows that let upload and download tasks survive a restart.
#pragma once

#include "crypto/SqlStatement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace clouddisk {

struct UploadRow {
    std::int64_t id = 0;
    std::string md5;
    std::string pathName;
    std::string fileName;
    std::int64_t fileSize = 0;
    std::int64_t upSize = 0;
    int upStatus = 0;
};

struct DownloadRow {
    std::int64_t id = 0;
    int fileId = 0;
    std::string pathName;
    std::string fileName;
    std::int64_t fileSize = 0;
    std::int64_t downSize = 0;
    int downStatus = 0;
};

// One connection shared by every thread; all access, the result grid included, is serialised by one lock.
// Without a connection every operation fails with -1 and transfers run unrecorded.
class TransferDb {
public:
    TransferDb() = default;
    ~TransferDb();
    TransferDb(const TransferDb&) = delete;
    TransferDb& operator=(const TransferDb&) = delete;

    // Opens the file (relative names: in the current directory) and creates both tables.
    int OpenTransferDb(const std::string& path = "ypdata.db");
    void CloseTransferDb();
    bool IsOpen() const;
    // Why the last OpenTransferDb left no connection (empty when it has one).
    std::string OpenError() const;

    // Runs one statement: 0, or -1 without a connection or when it does not prepare or fails when it runs.
    int ExecSql(const std::string& statement);
    // Number of data rows; -1 without a connection, while a previous result is held, or on an SQL error.
    int QueryTable(const std::string& statement);
    // Row 0 holds the column names; std::nullopt beyond the grid or for a NULL cell.
    std::optional<std::string> TableCell(int row, int column) const;
    void FreeTable();

    std::int64_t InsertUploadRow(const std::string& md5, const std::string& path, const std::string& name,
        std::int64_t size, std::int64_t offset, int state);
    int UpdateUploadRow(std::int64_t rowId, std::int64_t offset, int state);
    int DeleteUploadRow(std::int64_t rowId);
    std::int64_t InsertDownloadRow(const std::string& fileId, const std::string& folder,
        const std::string& name, std::int64_t size, std::int64_t offset, int state);
    int UpdateDownloadRow(std::int64_t rowId, std::int64_t offset);
    int DeleteDownloadRow(std::int64_t rowId);

    // Every row in table order ("select * from ...").
    std::vector<UploadRow> ReadUploadRows();
    std::vector<DownloadRow> ReadDownloadRows();

private:
    enum Statement {
        INSERT_UPLOAD,
        UPDATE_UPLOAD,
        DELETE_UPLOAD,
        INSERT_DOWNLOAD,
        UPDATE_DOWNLOAD,
        DELETE_DOWNLOAD,
        STATEMENT_COUNT
    };

    int ExecSqlLocked(const std::string& statement);
    int QueryTableLocked(const std::string& statement);
    void FreeTableLocked();
    void CloseLocked();
    crypto::SqlStatement* Prepared(Statement which);
    // Binds and steps a prepared row statement once: -1 on failure, the new row id for inserts, else 0.
    std::int64_t Write(Statement which, const std::function<void(crypto::SqlStatement&)>& bind);

    mutable std::mutex m_lock;
    sqlite3* m_db = nullptr;
    std::unique_ptr<crypto::SqlStatement> m_statements[STATEMENT_COUNT];
    std::vector<std::vector<std::optional<std::string>>> m_grid;
    int m_rows = 0;
    int m_columns = 0;
    bool m_busy = false;
    std::string m_openError;
};

// ypdata.db in the program's folder, where the main window opens it at start.
std::string TransferDbPath();
// The connection the main window opens at start.
TransferDb& ProcessTransferDb();

} // namespace clouddisk
