// caservice's arguments.
#include "sim/caservice/CommandLine.h"

#include <gtest/gtest.h>

using namespace caservice;

// Checks ParseCommandLine. Options may follow a command word such as sign. Without --data a data
// directory is still filled in, and the port defaults to 0. Failures come back as error text
// rather than as an exception: for unknown options, missing values, ports of 65536 or -1, empty
// ports, ports with non-digits, and a sign command without a file.
TEST(CommandLineTest, ReadsOptions)
{
    CommandLine line
        = ParseCommandLine({ "--data", "/x/y", "--port", "8080", "--exit-on-stdin-eof", "--seed" });
    EXPECT_TRUE(line.error.empty());
    EXPECT_EQ(line.dataDir, "/x/y");
    EXPECT_EQ(line.port, 8080);
    EXPECT_TRUE(line.exitOnStdinEof);
    EXPECT_TRUE(line.seedFirst);
    EXPECT_FALSE(line.seedOnly);

    line = ParseCommandLine({ "seed" });
    EXPECT_TRUE(line.seedOnly);
    EXPECT_EQ(line.port, 0);
    EXPECT_FALSE(line.dataDir.empty());
    EXPECT_TRUE(line.signFile.empty());

    line = ParseCommandLine({ "sign", "/x/setup.exe", "--data", "/x/y" });
    EXPECT_TRUE(line.error.empty());
    EXPECT_EQ(line.signFile, "/x/setup.exe");
    EXPECT_EQ(line.dataDir, "/x/y");
}

TEST(CommandLineTest, RejectsBadArguments)
{
    const std::vector<std::vector<std::string>> cases = {
        { "--port", "65536" },
        { "--port", "-1" },
        { "--port", "" },
        { "--port", "12a" },
        { "--port" },
        { "--data" },
        { "--bogus" },
        { "sign" },
    };
    for (const auto& args : cases)
        EXPECT_FALSE(ParseCommandLine(args).error.empty()) << args[0];
}
