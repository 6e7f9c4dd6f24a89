// SqlFaults: a test seam that makes the n-th SQLite operation on one database file fail.
#pragma once

#include <string>

struct sqlite3;

namespace crypto {

// An operation is one run of a statement (its first step) or one ExecSql. Armed only by test code; nothing
// read from outside input reaches it. Disarmed, Strike costs one atomic load.
class SqlFaults {
public:
    // Counts operations on every connection to `file` from now on; the n-th (from 1) fails once with
    // SQLITE_IOERR. n = 0 only counts.
    static void Arm(const std::string& file, int n);
    static void Disarm();
    // Operations counted since Arm.
    static int Count();
    // True when the operation that `db` is about to run has to fail.
    static bool Strike(sqlite3* db);

    // While one lives, operations of the creating thread are neither counted nor failed (the test's own
    // checks of the database).
    class Unobserved {
    public:
        Unobserved();
        ~Unobserved();
        Unobserved(const Unobserved&) = delete;
        Unobserved& operator=(const Unobserved&) = delete;

    private:
        bool m_before;
    };
};

// sqlite3_exec behind the seam: the SQLite result.
int ExecSql(sqlite3* db, const char* sql);

} // namespace crypto
