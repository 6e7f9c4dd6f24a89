// ypdata.db: tables, the access layer and the row operations.
#include "clouddisk/TransferDb.h"

#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

using namespace clouddisk;

namespace {

// The exact text SQLite keeps in sqlite_master for the upload table; the test compares it byte for
// byte, so every tab and double space must match what the code creates. Only md5 may be NULL here.
const char kUploadCreate[] = "CREATE TABLE [upload] (\t\t\t\t\t\t\t[id] INTEGER  NOT NULL PRIMARY KEY "
                             "AUTOINCREMENT,\t\t\t\t\t\t[md5] "
                             "VARCHAR(255)  NULL,\t\t\t\t\t\t[pathname] VARCHAR(255)  NOT "
                             "NULL,\t\t\t\t\t\t[filename] VARCHAR(255)  NOT "
                             "NULL,\t\t\t\t\t\t[filesize] INTEGER  NOT NULL,\t\t\t\t\t\t[upsize] INTEGER  "
                             "NOT NULL,\t\t\t\t\t\t[upstatus] "
                             "INTEGER  NOT NULL)";
// The download table's recorded statement, compared byte for byte like the upload one; downsize is
// its only nullable column.
const char kDownloadCreate[] = "CREATE TABLE [download] (\t\t\t[id] INTEGER  PRIMARY KEY AUTOINCREMENT NOT "
                               "NULL,\t\t[fileid] VARCHAR(255)  "
                               "NOT NULL,\t\t[pathname] VARCHAR(255)  NOT NULL,\t\t[filename] VARCHAR(255)  "
                               "NOT NULL,\t\t[filesize] INTEGER  "
                               "NOT NULL,\t\t[downsize] INTEGER  NULL,\t\t[downstatus] INTEGER  NOT NULL)";

// Each test gets a fresh sandbox and a TransferDb that is not yet open. Members are destroyed in
// reverse order, so db goes before the sandbox that holds its file.
class TransferDbTest : public ::testing::Test {
protected:
    // The file sits inside the test's own sandbox, so every test starts with no database on disk.
    std::string DbPath() const { return sandbox.Path("ypdata.db"); }
    platform::testsupport::Sandbox sandbox;
    TransferDb db;
};

TEST_F(TransferDbTest, FirstOpenCreatesBothTablesWithTheirStatements)
{
    ASSERT_EQ(db.OpenTransferDb(DbPath()), 0);
    // QueryTable returns the number of data rows, here 2; "order by name desc" puts upload before
    // download.
    ASSERT_EQ(db.QueryTable("select name, sql from sqlite_master where type = 'table' and name in "
                            "('upload','download') order by name desc"),
        2);
    // Row 0 of the held result is the header of column names; data rows start at 1.
    EXPECT_EQ(db.TableCell(0, 0), "name");
    EXPECT_EQ(db.TableCell(1, 0), "upload");
    // SQLite stores the statement with "if not exists" removed.
    EXPECT_EQ(db.TableCell(1, 1), kUploadCreate);
    EXPECT_EQ(db.TableCell(2, 1), kDownloadCreate);
    // Releases the held result; until then another QueryTable on this object fails, as the next
    // test shows.
    db.FreeTable();
}

TEST_F(TransferDbTest, LaterOpensKeepTablesAndRows)
{
    ASSERT_EQ(db.OpenTransferDb(DbPath()), 0);
    EXPECT_EQ(db.InsertUploadRow("d41d", "/a/b.txt", "b.txt", 10, 0, 1), 1);
    EXPECT_EQ(db.InsertDownloadRow("7", "/dl", "c.txt", 20, 0, 1), 1);
    db.CloseTransferDb();
    // The download statement fails because the table exists; the caller ignores that.
    EXPECT_EQ(db.OpenTransferDb(DbPath()), -1);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.ReadUploadRows().size(), 1u);
    EXPECT_EQ(db.ReadDownloadRows().size(), 1u);
}

TEST_F(TransferDbTest, QueryTableHoldsOneResultAtATime)
{
    ASSERT_EQ(db.OpenTransferDb(DbPath()), 0);
    db.InsertUploadRow("", "/p", "n", 5, 0, 1);
    // Returns 1, the row count, and keeps the result held.
    ASSERT_EQ(db.QueryTable("select * from upload"), 1);
    // A second query while one result is held is refused rather than replacing it.
    EXPECT_EQ(db.QueryTable("select * from upload"), -1);
    EXPECT_EQ(db.ReadUploadRows().size(), 0u); // busy: the start-up read fails rather than interleave
    const char* names[] = { "id", "md5", "pathname", "filename", "filesize", "upsize", "upstatus" };
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(db.TableCell(0, c), names[c]);
    EXPECT_EQ(db.TableCell(1, 2), "/p");
    // There is one data row, so row 2 is out of range; column 7 is past the seven columns 0 to 6.
    EXPECT_FALSE(db.TableCell(2, 0).has_value());
    EXPECT_FALSE(db.TableCell(1, 7).has_value());
    db.FreeTable();
    // After FreeTable no cell is readable, even one that existed before.
    EXPECT_FALSE(db.TableCell(1, 0).has_value());
    // A failing query holds nothing, so the following query succeeds.
    EXPECT_EQ(db.QueryTable("select * from nowhere"), -1);
    EXPECT_EQ(db.QueryTable("select * from upload"), 1);
    db.FreeTable();
    EXPECT_EQ(db.ExecSql("not sql at all"), -1);
}

// ExecSql must report failures that appear only when the statement runs, such as constraint
// errors, not just syntax errors.
TEST_F(TransferDbTest, AStatementThatFailsWhenItRunsFails)
{
    ASSERT_EQ(db.OpenTransferDb(DbPath()), 0);
    struct Case {
        const char* statement;
        int result;
    };
    const Case cases[] = {
        { "insert into upload(pathname,filename,filesize,upsize,upstatus) values('/p','n',5,0,1)", 0 },
        { "insert into upload(pathname) values('/p')", -1 }, // NOT NULL columns left out
        { "insert into upload(id,pathname,filename,filesize,upsize,upstatus) values(1,'/p','n',5,0,1)",
            -1 }, // the row id exists
        { "delete from upload where id = 1", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.ExecSql(c.statement), c.result) << c.statement;
    // The only inserted row was deleted, and the two failed inserts left nothing behind.
    EXPECT_TRUE(db.ReadUploadRows().empty());
}

// The inserts check their arguments first: an upload needs a positive size, an upSize from 0 to
// fileSize and a non-empty path; a download needs a non-empty file id and a downSize no larger
// than the size.
TEST_F(TransferDbTest, InsertsRefuseBadArgumentsWithoutTouchingTheTable)
{
    ASSERT_EQ(db.OpenTransferDb(DbPath()), 0);
    EXPECT_EQ(db.InsertUploadRow("m", "/p", "n", 0, 0, 1), -1);
    EXPECT_EQ(db.InsertUploadRow("m", "/p", "n", -1, 0, 1), -1);
    EXPECT_EQ(db.InsertUploadRow("m", "/p", "n", 10, -1, 1), -1);
    EXPECT_EQ(db.InsertUploadRow("m", "/p", "n", 10, 11, 1), -1);
    EXPECT_EQ(db.InsertUploadRow("m", "", "n", 10, 0, 1), -1);
    EXPECT_EQ(db.InsertDownloadRow("", "/d", "n", 10, 0, 1), -1);
    EXPECT_EQ(db.InsertDownloadRow("1", "/d", "n", 10, 11, 1), -1);
    EXPECT_TRUE(db.ReadUploadRows().empty());
    EXPECT_TRUE(db.ReadDownloadRows().empty());
    EXPECT_EQ(db.InsertDownloadRow("1", "/d", "empty.txt", 0, 0, 1), 1); // an empty download is allowed
}

TEST_F(TransferDbTest, RowsRoundTripWithQuotesAndLargeNumbers)
{
    ASSERT_EQ(db.OpenTransferDb(DbPath()), 0);
    // Above the 32-bit range, so the test catches a size that is stored or read back through a
    // 32-bit integer.
    const std::int64_t big = 5'000'000'000LL;
    const std::int64_t a = db.InsertUploadRow(
        "0cc175b9c0f1b6a831c399e269772661", "/x/say \"hi\".txt", "say \"hi\".txt", big, 0, 1);
    // Multi-byte UTF-8 text in both path and name must round-trip unchanged.
    const std::int64_t b = db.InsertUploadRow("m", "/x/它.txt", "它.txt", 30000, 10240, 0);
    ASSERT_EQ(a, 1);
    ASSERT_EQ(b, 2);
    // Changes upSize and status only; the other columns must keep their inserted values.
    EXPECT_EQ(db.UpdateUploadRow(a, 4'999'999'992LL, 0), 0);
    std::vector<UploadRow> rows = db.ReadUploadRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].md5, "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(rows[0].pathName, "/x/say \"hi\".txt");
    EXPECT_EQ(rows[0].fileName, "say \"hi\".txt");
    EXPECT_EQ(rows[0].fileSize, big);
    EXPECT_EQ(rows[0].upSize, 4'999'999'992LL);
    EXPECT_EQ(rows[0].upStatus, 0);
    EXPECT_EQ(rows[1].pathName, "/x/它.txt");
    EXPECT_EQ(rows[1].upSize, 10240);
    // Deleting returns 0, and the remaining row keeps its id 2.
    EXPECT_EQ(db.DeleteUploadRow(a), 0);
    rows = db.ReadUploadRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 2);

    // Download ids are counted apart from upload ids, so the first download row is 1 again.
    const std::int64_t d = db.InsertDownloadRow("42", "/dl", "r.pdf", 30720, 0, 1);
    ASSERT_EQ(d, 1);
    EXPECT_EQ(db.UpdateDownloadRow(d, 20480), 0);
    std::vector<DownloadRow> downs = db.ReadDownloadRows();
    ASSERT_EQ(downs.size(), 1u);
    // The file id is stored as VARCHAR "42" but read back as the integer 42.
    EXPECT_EQ(downs[0].fileId, 42);
    EXPECT_EQ(downs[0].pathName, "/dl");
    EXPECT_EQ(downs[0].fileName, "r.pdf");
    EXPECT_EQ(downs[0].fileSize, 30720);
    EXPECT_EQ(downs[0].downSize, 20480);
    EXPECT_EQ(downs[0].downStatus, 1);
    EXPECT_EQ(db.DeleteDownloadRow(d), 0);
    EXPECT_TRUE(db.ReadDownloadRows().empty());
}

TEST_F(TransferDbTest, RowIdsWithNegativeHighHalvesAreRefused)
{
    ASSERT_EQ(db.OpenTransferDb(DbPath()), 0);
    // -(1 << 32) has a high 32-bit half of all ones, which is negative as a signed 32-bit value,
    // and a low half of zero; each row operation must refuse it with -1.
    const std::int64_t bad = -(1LL << 32);
    EXPECT_EQ(db.UpdateUploadRow(bad, 0, 0), -1);
    EXPECT_EQ(db.DeleteUploadRow(bad), -1);
    EXPECT_EQ(db.UpdateDownloadRow(bad, 0), -1);
    EXPECT_EQ(db.DeleteDownloadRow(bad), -1);
}

TEST_F(TransferDbTest, WithoutAConnectionEverythingFails)
{
    // Open was never called: every operation fails and reads return empty.
    EXPECT_EQ(db.ExecSql("select 1"), -1);
    EXPECT_EQ(db.QueryTable("select 1"), -1);
    EXPECT_EQ(db.InsertUploadRow("m", "/p", "n", 10, 0, 1), -1);
    EXPECT_EQ(db.InsertDownloadRow("1", "/d", "n", 10, 0, 1), -1);
    EXPECT_EQ(db.UpdateUploadRow(1, 0, 0), -1);
    EXPECT_EQ(db.DeleteDownloadRow(1), -1);
    EXPECT_TRUE(db.ReadUploadRows().empty());

    testing::internal::CaptureStdout();
    // An unwritable folder makes the open fail, print "Can't open database:" to stdout and record
    // a non-empty OpenError.
    EXPECT_EQ(db.OpenTransferDb(platform::testsupport::UnwritableFolder() + "/ypdata.db"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Can't open database:"), std::string::npos);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.OpenError().empty());
    // A failed open leaves no half-usable connection behind.
    EXPECT_EQ(db.InsertUploadRow("m", "/p", "n", 10, 0, 1), -1);
}

// A file that is not a database opens lazily but fails the first statement: no connection is kept.
TEST_F(TransferDbTest, AFileThatIsNotADatabaseLeavesNoConnection)
{
    // 4096 bytes of 'x' carry no SQLite header, so the open itself succeeds and only the first
    // statement fails.
    sandbox.WriteFile("ypdata.db", std::string(4096, 'x'));
    testing::internal::CaptureStdout();
    EXPECT_EQ(db.OpenTransferDb(DbPath()), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SQLerror:"), std::string::npos);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_NE(db.OpenError().find("not a database"), std::string::npos) << db.OpenError();
    EXPECT_EQ(db.QueryTable("select * from upload"), -1);

    // An empty file counts as a new database: the tables are created and OpenError is cleared to
    // "".
    sandbox.WriteFile("ypdata.db", "");
    EXPECT_EQ(db.OpenTransferDb(DbPath()), 0);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.OpenError(), "");
}

} // namespace
