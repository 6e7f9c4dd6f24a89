// The log file: written through no link, created readable by its owner's group only.
#include "keylib/KeyLog.h"

#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

class KeyLogTest : public ::testing::Test {
protected:
    platform::testsupport::Sandbox sandbox;
    std::string folder = sandbox.MakeDir("sysroot/var/log/zflog");
    std::string log = folder + "/Tesker.log";
};

TEST_F(KeyLogTest, ANewLogIsReadableByItsGroupOnly)
{
    tesker::KeyLog::Line("first");
    ASSERT_TRUE(fs::exists(log));
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_NE(platform::ReadWholeFile(log).value_or("").find("first\n"), std::string::npos);
}

TEST_F(KeyLogTest, ALinkAtTheLogsNameIsNeverFollowed)
{
    const std::string victim = sandbox.Path("victim");
    sandbox.WriteFile("victim", "untouched");
    fs::create_symlink(victim, log);
    tesker::KeyLog::Line("planted");
    tesker::KeyLog::Dump("ab", 2);
    EXPECT_EQ(platform::ReadWholeFile(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(log));
}
