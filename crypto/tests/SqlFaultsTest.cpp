// SqlFaults: which operation fails, on which file, and what the caller sees.
#include "crypto/SqlFaults.h"
#include "crypto/SqlStatement.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace crypto {
namespace {

class SqlFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files get the same table so the same statements prepare on either; these setup
        // operations run disarmed and are not counted.
        for (sqlite3** db : { &first, &other }) {
            const std::string path = sandbox.Path(db == &first ? "first.db" : "other.db");
            ASSERT_EQ(sqlite3_open(path.c_str(), db), SQLITE_OK);
            ASSERT_EQ(ExecSql(*db, "CREATE TABLE t(n INTEGER)"), SQLITE_OK);
        }
    }
    void TearDown() override
    {
        // Disarm comes first, so a plan armed in one test cannot strike the next test's setup.
        SqlFaults::Disarm();
        sqlite3_close(first);
        sqlite3_close(other);
    }

    // Runs five operations on `first`: exec, insert, insert, a three-row select, exec. True per operation
    // that succeeded.
    std::vector<bool> RunFive()
    {
        std::vector<bool> done;
        done.push_back(ExecSql(first, "DELETE FROM t") == SQLITE_OK);
        // Preparing is not an operation; only the first step of each run is counted.
        SqlStatement insert(first, "INSERT INTO t(n) VALUES(?1)");
        done.push_back(insert.Bind(1, 1).Run());
        done.push_back(insert.Reset().Bind(1, 2).Run());
        // Its result is ignored: operations on `other` are neither counted nor failed.
        ExecSql(other, "INSERT INTO t(n) VALUES(9)"); // another file: never counted
        // Three rows from one statement count as one operation, because only the first step of a
        // run is offered to SqlFaults.
        SqlStatement select(first, "SELECT column1 FROM (VALUES (1), (2), (3))");
        int rows = 0;
        while (select.Step())
            ++rows;
        done.push_back(select.Failure() == SQLITE_OK && rows == 3);
        done.push_back(ExecSql(first, "UPDATE t SET n = n + 1") == SQLITE_OK);
        return done;
    }

    platform::testsupport::Sandbox sandbox;
    sqlite3* first = nullptr;
    sqlite3* other = nullptr;
};

TEST_F(SqlFaultsTest, OnlyTheChosenOperationOfTheArmedFileFails)
{
    // n = 0 only counts and n = 6 lies past the five operations, so both passes succeed
    // throughout; n = 1 to 5 fails exactly that one operation.
    for (int n = 0; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Arm resets the count, so each pass counts only its own five operations.
        SqlFaults::Arm(sandbox.Path("first.db"), n);
        const std::vector<bool> done = RunFive();
        // Five, because the failed operation is counted too, while the operation on `other` is
        // not.
        EXPECT_EQ(SqlFaults::Count(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(done[static_cast<std::size_t>(i)], i + 1 != n) << "operation " << i + 1;
    }
}

TEST_F(SqlFaultsTest, AFailedStepReportsAnIoErrorAndTheStatementRunsAgain)
{
    SqlFaults::Arm(sandbox.Path("first.db"), 1);
    SqlStatement insert(first, "INSERT INTO t(n) VALUES(?1)");
    // This step is the first operation since Arm; SqlStatement reports the injected SQLITE_IOERR
    // without reaching the database.
    EXPECT_FALSE(insert.Bind(1, 5).Step());
    EXPECT_EQ(insert.Failure(), SQLITE_IOERR);
    // The second run is operation 2, so it passes after Reset clears the failure.
    EXPECT_TRUE(insert.Reset().Bind(1, 6).Run());
    // Only row 6 exists, because the struck insert of 5 never reached SQLite.
    SqlStatement count(first, "SELECT count(*), min(n) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 1);
    EXPECT_EQ(count.Int(1), 6);
}

TEST_F(SqlFaultsTest, UnobservedOperationsAndDisarmedPlansCountNothing)
{
    SqlFaults::Arm(sandbox.Path("first.db"), 1);
    {
        SqlFaults::Unobserved unobserved;
        EXPECT_EQ(ExecSql(first, "DELETE FROM t"), SQLITE_OK);
    }
    // The operation inside the Unobserved scope left the count at 0, so the armed plan still waits
    // for its first operation.
    EXPECT_EQ(SqlFaults::Count(), 0);
    SqlFaults::Disarm();
    EXPECT_EQ(ExecSql(first, "DELETE FROM t"), SQLITE_OK);
    EXPECT_EQ(SqlFaults::Count(), 0);
}

} // namespace
} // namespace crypto
