// WriteLog's line format, literal messages, concurrency and an unwritable folder.
#include "config/Log.h"

#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

// Each test points the program folder at its own sandbox "bin" folder, so corvane.log starts
// absent and no test sees another's lines.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(folder); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    std::string LogText()
    {
        // "<missing>" stands for an absent file, so a test can tell no file from an empty one.
        return platform::ReadWholeFile(platform::JoinPath(folder, "corvane.log")).value_or("<missing>");
    }

    platform::testsupport::Sandbox sandbox;
    std::string folder = sandbox.MakeDir("bin");
};

TEST_F(LogTest, FirstCallCreatesTheFileWithTheLineFormat)
{
    EXPECT_EQ(LogText(), "<missing>");
    EXPECT_EQ(WriteLog("版本1.0启动"), 1);
    EXPECT_EQ(WriteLog("USBKey In\n"), 1);
    // Each line is a 19-character timestamp, a space, the message as given, then "\r\n"; a
    // message's own trailing "\n" is kept before it.
    const std::regex format(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} 版本1\.0启动\r\n)"
                            R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} USBKey In\n\r\n)");
    EXPECT_TRUE(std::regex_match(LogText(), format)) << LogText();
}

TEST_F(LogTest, PercentSignsAreWrittenLiterally)
{
    // The message is written as text, not used as a format, so %s, %d and %n come out unchanged.
    WriteLog("100%s %d %n done");
    EXPECT_NE(LogText().find(" 100%s %d %n done\r\n"), std::string::npos);
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave)
{
    std::vector<std::thread> threads;
    // Eight threads write 100 lines each, 800 lines in all, each over 200 characters long, so any
    // interleaved write would break a line's match.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                WriteLog(("thread " + std::to_string(t) + " line " + std::to_string(i) + " "
                    + std::string(200, 'x'))
                             .c_str());
        });
    for (auto& thread : threads)
        thread.join();
    std::istringstream lines(LogText());
    const std::regex format(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} thread \d line \d+ x{200}\r)");
    std::set<std::string> seen;
    // getline splits on "\n" and leaves each line's "\r", which the pattern expects at its end.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, format)) << line;
        seen.insert(line.substr(20, 20));
    }
    EXPECT_EQ(seen.size(), 800u);
}

TEST_F(LogTest, AnUnwritableProgramFolderLogsIntoTheUsersDataFolder)
{
    platform::OverrideProgramDir(platform::testsupport::UnwritableFolder());
    EXPECT_EQ(WriteLog("kept"), 1);
    EXPECT_EQ(LogFilePath(), sandbox.Path("home/.local/share/velmora/corvane.log"));
    EXPECT_NE(platform::ReadWholeFile(LogFilePath()).value_or("").find("kept\r\n"), std::string::npos);
    EXPECT_FALSE(
        platform::FileExists(platform::JoinPath(platform::testsupport::UnwritableFolder(), "corvane.log")));
}

TEST_F(LogTest, WithNowhereToWriteReturnsWithoutWriting)
{
    platform::OverrideProgramDir(platform::testsupport::UnwritableFolder());
    platform::SetEnvironmentValue("XDG_DATA_HOME", platform::testsupport::UnwritableFolder());
    // WriteLog answers 1 even when it wrote nothing, so its result cannot show the loss.
    EXPECT_EQ(WriteLog("lost"), 1);
    EXPECT_FALSE(platform::FileExists(LogFilePath()));
}
