// The log file: written through no link, created readable by its owner's group only.
#include "keylib/KeyLog.h"

#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

class KeyLogTest : public ::testing::Test {
protected:
    // Fields start in declaration order, so the sandbox exists before its log folder is made, and
    // `log` is the path every test expects KeyLog to write.
    platform::testsupport::Sandbox sandbox;
    std::string folder = sandbox.MakeDir("sysroot/var/log/zflog");
    std::string log = folder + "/Tesker.log";
};

TEST_F(KeyLogTest, ANewLogIsReadableByItsGroupOnly)
{
    tesker::KeyLog::Line("first");
    ASSERT_TRUE(fs::exists(log));
    // Only the permission bits are compared: 0640 is read and write for the owner, read for the
    // group and nothing for others.
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_NE(platform::ReadWholeFile(log).value_or("").find("first\n"), std::string::npos);
}

TEST_F(KeyLogTest, ALinkAtTheLogsNameIsNeverFollowed)
{
    const std::string victim = sandbox.Path("victim");
    sandbox.WriteFile("victim", "untouched");
    // The log's name is taken by a link to a file outside the folder before either write, so both
    // Line and Dump meet it and must leave the target's text and the link as they were.
    fs::create_symlink(victim, log);
    tesker::KeyLog::Line("planted");
    tesker::KeyLog::Dump("ab", 2);
    EXPECT_EQ(platform::ReadWholeFile(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(log));
}

TEST_F(KeyLogTest, ALogThatPassesItsLimitIsDeletedAndStartedAfresh)
{
    struct Case {
        std::uintmax_t sizeBefore;
        bool kept;
    };
    // Far below the limit the line is appended; 10 bytes short, the added line carries the file
    // past the limit; already past it, the file is over before the write. Only the first keeps the
    // file.
    const Case cases[] = {
        { tesker::KeyLog::kMaxFileSize - 1000, true },
        { tesker::KeyLog::kMaxFileSize - 10, false }, // the line takes it past the limit
        { tesker::KeyLog::kMaxFileSize + 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeBefore);
        platform::RemoveFile(log);
        tesker::KeyLog::Line("start");
        // resize_file pads with zero bytes up to the wanted size, so the next line meets a file of
        // exactly that length.
        fs::resize_file(log, c.sizeBefore);
        tesker::KeyLog::Line("last");
        ASSERT_EQ(fs::exists(log), c.kept);
        if (c.kept) {
            EXPECT_GT(fs::file_size(log), c.sizeBefore);
        }
    }
    tesker::KeyLog::Line("afresh");
    const std::string text = platform::ReadWholeFile(log).value_or("");
    // The last case deleted the file, so it holds this one line: 24 characters, the newline that
    // ends_with checks, then the 7 of "afresh\n".
    EXPECT_EQ(text.size(), 24 + 1 + 7u) << text;
    EXPECT_TRUE(text.ends_with("\nafresh\n")) << text;
}
