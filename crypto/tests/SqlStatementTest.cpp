// SqlStatement on an in-memory database: binding, stepping, reuse after Reset, and failures.
#include "crypto/SqlStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace crypto {
namespace {

class SqlStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh in-memory database for each test, so tables and unique names never carry over.
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db,
                "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, data BLOB, n INTEGER)",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db); }

    sqlite3* db = nullptr;
};

TEST_F(SqlStatementTest, BindStepAndReuseAfterReset)
{
    SqlStatement insert(db, "INSERT INTO t(name, data, n) VALUES(?1, ?2, ?3)");
    ASSERT_TRUE(insert.Valid());
    // Each Bind returns the statement, so the calls chain; the blob holds a zero byte and a byte
    // above 0x7F, and -5 checks that negative integers survive.
    EXPECT_TRUE(insert.Bind(1, "first").BindBlob(2, std::string("\0\x01\xff", 3)).Bind(3, -5).Run());
    // Reset clears the bindings, so data (?2) is NULL for this row; the embedded zero byte
    // survives because Bind passes the view's size.
    EXPECT_TRUE(insert.Reset().Bind(1, std::string("zwei\0two", 8)).Bind(3, std::int64_t(1) << 40).Run());

    SqlStatement select(db, "SELECT id, name, data, n FROM t WHERE id >= ?1 ORDER BY id");
    // The column count and names are available after preparing, before any step.
    EXPECT_EQ(select.ColumnCount(), 4);
    EXPECT_EQ(select.ColumnName(1), "name");
    ASSERT_TRUE(select.Bind(1, 1).Step());
    EXPECT_EQ(select.Int(0), 1);
    EXPECT_EQ(select.Text(1), "first");
    EXPECT_EQ(select.Blob(2), std::string("\0\x01\xff", 3));
    EXPECT_EQ(select.Int(3), -5);
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.Text(1), std::string("zwei\0two", 8));
    EXPECT_TRUE(select.IsNull(2)) << "an unbound parameter is NULL";
    EXPECT_EQ(select.Int(3), std::int64_t(1) << 40);
    // The third step reaches the end: false, with Failure still SQLITE_OK, which is how a caller
    // tells the end from an error.
    EXPECT_FALSE(select.Step());
    EXPECT_EQ(select.Failure(), SQLITE_OK);

    // Reset clears the bindings: ?1 is NULL, so nothing matches.
    EXPECT_FALSE(select.Reset().Step());
    // A bind after Reset applies to the new run; only id 2 matches.
    ASSERT_TRUE(select.Reset().Bind(1, 2).Step());
    EXPECT_EQ(select.Text(1), std::string("zwei\0two", 8));
}

TEST_F(SqlStatementTest, EmptyTextAndBlobAreValuesNotNull)
{
    SqlStatement insert(db, "INSERT INTO t(name, data) VALUES(?1, ?2)");
    // Default-constructed views carry a null pointer, yet both are stored as empty values, not
    // NULL, which length(data) = 0 confirms.
    ASSERT_TRUE(insert.Bind(1, std::string_view()).BindBlob(2, std::string_view()).Run());
    SqlStatement select(db, "SELECT name IS NULL, data IS NULL, length(data) FROM t");
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.Int(0), 0);
    EXPECT_EQ(select.Int(1), 0);
    EXPECT_EQ(select.Int(2), 0);
}

TEST_F(SqlStatementTest, FailuresAreResultsUntilReset)
{
    // The misspelt keyword fails while preparing, with SQLITE_ERROR, so the statement is not
    // valid.
    SqlStatement broken(db, "SELEKT 1");
    EXPECT_FALSE(broken.Valid());
    EXPECT_EQ(broken.Failure(), SQLITE_ERROR);
    EXPECT_FALSE(broken.Step());
    // Reset does nothing to a statement that never prepared, so the failure stays and Run is
    // false.
    EXPECT_FALSE(broken.Reset().Run());

    SqlStatement insert(db, "INSERT INTO t(name) VALUES(?1)");
    EXPECT_TRUE(insert.Bind(1, "same").Run());
    EXPECT_FALSE(insert.Reset().Bind(1, "same").Run()) << "the name is unique";
    EXPECT_EQ(insert.Failure(), SQLITE_CONSTRAINT);
    EXPECT_FALSE(insert.Step()) << "a failure holds until Reset";
    // After Reset no parameter is bound, so the name is NULL and the NOT NULL column refuses it,
    // also as SQLITE_CONSTRAINT.
    EXPECT_FALSE(insert.Reset().Run()) << "NULL name";
    EXPECT_EQ(insert.Failure(), SQLITE_CONSTRAINT);

    // The failed bind of ?2 is recorded and the later good bind of ?1 does not clear it, so Run
    // refuses without stepping.
    EXPECT_FALSE(insert.Reset().Bind(2, "no such parameter").Bind(1, "other").Run());
    EXPECT_EQ(insert.Failure(), SQLITE_RANGE);
    EXPECT_TRUE(insert.Reset().Bind(1, "other").Run());
    EXPECT_EQ(insert.Failure(), SQLITE_OK);
}

// The results Report has heard, in order; cleared at the start of the test that uses it.
std::vector<int> g_reported;

void Report(int result)
{
    g_reported.push_back(result);
}

// Carries the SQLite result out of Throw, so the test can check which failure was raised.
struct Refused {
    int result;
};

void Throw(int result)
{
    throw Refused { result };
}

TEST_F(SqlStatementTest, TheFailureHandlerHearsEveryFailureAndMayThrow)
{
    g_reported.clear();
    // The handler hears SQLITE_ERROR already inside this constructor.
    SqlStatement broken(db, "SELEKT 1", &Report);
    SqlStatement insert(db, "INSERT INTO t(name) VALUES(?1)", &Report);
    EXPECT_TRUE(insert.Bind(1, "x").Run());
    insert.Reset().Bind(1, "x").Run();
    // Only two reports, because a successful run reports nothing.
    EXPECT_EQ(g_reported, (std::vector<int> { SQLITE_ERROR, SQLITE_CONSTRAINT }));

    // Fail runs only after the failed handle is finalized and nulled, so throwing out of the
    // constructor leaves no statement behind.
    EXPECT_THROW(SqlStatement(db, "SELEKT 1", &Throw), Refused);
    SqlStatement throwing(db, "INSERT INTO t(name) VALUES(?1)", &Throw);
    try {
        // Run throws from within Step, by way of Fail, on the duplicate name.
        throwing.Bind(1, "x").Run();
        ADD_FAILURE() << "the duplicate was accepted";
    } catch (const Refused& refused) {
        EXPECT_EQ(refused.result, SQLITE_CONSTRAINT);
    }
    // Step rewound the statement before Fail threw, so Reset and a new bind run it normally.
    EXPECT_TRUE(throwing.Reset().Bind(1, "y").Run()) << "the statement stays usable after a throw";
    SqlStatement count(db, "SELECT count(*) FROM t");
    ASSERT_TRUE(count.Step());
    // Two rows, "x" and "y": the duplicate "x" never landed.
    EXPECT_EQ(count.Int(0), 2);
}

} // namespace
} // namespace crypto
