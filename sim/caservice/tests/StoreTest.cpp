// The store's connection settings, statement reuse and bound parameters.
#include "sim/caservice/Store.h"

#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

using caservice::Store;

// SQLite reads back synchronous=NORMAL as "1" and WAL mode as "wal".
TEST(StoreTest, OpensWithWalAndNormalSync)
{
    platform::testsupport::Sandbox sandbox;
    Store store(sandbox.Path("s.db"));
    ASSERT_TRUE(store.Open());
    EXPECT_EQ(store.Pragma("journal_mode"), "wal");
    EXPECT_EQ(store.Pragma("synchronous"), "1");
}

// Prepare keys statements by their SQL text: the same text returns the same object. That object is
// reset between uses, so binding it again after Run works. Values go in as bound parameters, so
// the SQL-like string is stored as plain text.
TEST(StoreTest, ReusesStatementsAndBindsValuesLiterally)
{
    platform::testsupport::Sandbox sandbox;
    const std::string file = sandbox.Path("s.db");
    const std::string tricky = "x'); DROP TABLE t; --中文";
    {
        Store store(file);
        // No Open call comes before Exec or Prepare here, and they still succeed.
        ASSERT_TRUE(store.Exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)"));
        auto& insert = store.Prepare("INSERT INTO t (k, v) VALUES (?1, ?2)");
        EXPECT_EQ(&insert, &store.Prepare("INSERT INTO t (k, v) VALUES (?1, ?2)"));
        EXPECT_TRUE(store.Prepare("INSERT INTO t (k, v) VALUES (?1, ?2)").Bind(1, tricky).Bind(2, 7).Run());
        EXPECT_TRUE(store.Prepare("INSERT INTO t (k, v) VALUES (?1, ?2)").Bind(1, "b").Bind(2, 8).Run());
        // A constraint violation is reported, and the statement stays usable.
        EXPECT_FALSE(store.Prepare("INSERT INTO t (k, v) VALUES (?1, ?2)").Bind(1, "b").Bind(2, 9).Run());
        EXPECT_TRUE(store.Prepare("INSERT INTO t (k, v) VALUES (?1, ?2)").Bind(1, "c").Bind(2, 9).Run());
    }
    // The first store has been destroyed at this point. Finding 7 under the tricky key and a count
    // of 3 show that the duplicate "b" was never stored.
    Store reopened(file);
    auto& select = reopened.Prepare("SELECT v FROM t WHERE k = ?1");
    select.Bind(1, tricky);
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.Int(0), 7);
    auto& count = reopened.Prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 3);
}

TEST(StoreTest, BadSqlFailsWithoutCrashing)
{
    platform::testsupport::Sandbox sandbox;
    Store store(sandbox.Path("s.db"));
    EXPECT_FALSE(store.Exec("NOT SQL"));
    // SQL that names a missing table still returns a statement object rather than throwing. Valid,
    // Step and Run on it all return false.
    auto& bad = store.Prepare("SELECT * FROM missing");
    EXPECT_FALSE(bad.Valid());
    EXPECT_FALSE(bad.Step());
    EXPECT_FALSE(bad.Run());
}

TEST(StoreTest, UnwritableFolderDoesNotOpen)
{
    platform::testsupport::Sandbox sandbox;
    // Open reports false when the folder cannot be written to.
    Store store(platform::testsupport::UnwritableFolder() + "/s.db");
    EXPECT_FALSE(store.Open());
}
