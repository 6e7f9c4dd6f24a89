// ApplyServerParams' handling of server replies.
#include "net/ApplyServerParams.h"

#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

using net::ApplyServerParams;

// SetUp points the program folder at the sandbox's "bin", so config.ini is written there; TearDown
// clears the override.
class ApplyServerParamsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("bin")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    void WriteConfig(const std::string& content) { sandbox.WriteFile("bin/config.ini", content); }
    std::string ReadParam(const char* key)
    {
        return platform::ReadIniString(ConfigFilePath(), "Param", key, "<none>", 1024);
    }

    platform::testsupport::Sandbox sandbox;
    ParamConfig config;
};

// Known keys update the in-memory config, and an empty value is applied as an empty string. An
// unknown key is not lost: it is written to the file.
TEST_F(ApplyServerParamsTest, ServerListIsStoredAndTakesEffectAtOnce)
{
    const char* reply = R"({"resultCode":0,"list":[
        {"paramId":1,"paramName":"serverName","paramType":1,"paramValue":"new.host"},
        {"paramId":2,"paramName":"serverPort","paramType":1,"paramValue":"8088"},
        {"paramId":3,"paramName":"futureKey","paramType":1,"paramValue":"kept"},
        {"paramId":4,"paramName":"msgURL","paramType":1,"paramValue":""}]})";
    EXPECT_EQ(ApplyServerParams(config, reply), 0);
    EXPECT_EQ(config.serverName, "new.host");
    EXPECT_EQ(config.serverPort, "8088");
    EXPECT_EQ(config.msgURL, "");
    EXPECT_EQ(ReadParam("futureKey"), "kept");
}

// Every case must leave the config file byte-identical. An empty reply, a non-zero or string
// resultCode, an array root and an object in place of the list all give -1; text that is not JSON,
// an empty list and a missing list give 0.
TEST_F(ApplyServerParamsTest, RepliesThatChangeNothing)
{
    WriteConfig("[Param]\nserverPort=1234\n");
    const std::string before = platform::ReadWholeFile(ConfigFilePath()).value();
    struct Case {
        std::string reply;
        int expected;
    };
    const Case cases[] = {
        { "", -1 },
        { "not json at all", 0 },
        { R"({"resultCode":1,"list":[{"paramName":"serverPort","paramValue":"1"}]})", -1 },
        { R"({"resultCode":"0","list":[{"paramName":"serverPort","paramValue":"1"}]})", -1 },
        { R"([{"paramName":"serverPort","paramValue":"1"}])", -1 },
        { R"({"resultCode":0,"list":{"paramName":"serverPort","paramValue":"1"}})", -1 },
        { R"({"resultCode":0,"list":[]})", 0 },
        { R"({"resultCode":0})", 0 },
    };
    for (const Case& c : cases) {
        // serverPort is set to "stale" before each case, so a reload from the file shows up as
        // "1234".
        config.serverPort = "stale";
        EXPECT_EQ(ApplyServerParams(config, c.reply), c.expected) << c.reply;
        EXPECT_EQ(platform::ReadWholeFile(ConfigFilePath()).value(), before) << c.reply;
        // The reload is checked only for 0 results whose reply is an object; "not json at all"
        // also gives 0 but starts with 'n' and is left out.
        if (c.expected == 0 && c.reply.front() == '{') {
            EXPECT_EQ(config.serverPort, "1234") << "reloaded after " << c.reply;
        }
    }
}

// Skipped elements: a non-object, a non-string name, an object value, an empty name, and a value
// holding newlines. The numeric 8081 is taken as text, and serverName keeps its default, so the
// newline value was never applied.
TEST_F(ApplyServerParamsTest, ElementsOfTheWrongShapeAreSkipped)
{
    const char* reply = R"({"resultCode":0,"list":[
        "not an object",
        {"paramName":["serverPort"],"paramValue":"1"},
        {"paramName":"serverPort","paramValue":{"v":1}},
        {"paramName":"","paramValue":"x"},
        {"paramName":"serverName","paramValue":"evil\n[Param]\nserverPort=1"},
        {"paramName":"serverPort","paramValue":8081}]})";
    EXPECT_EQ(ApplyServerParams(config, reply), 0);
    EXPECT_EQ(config.serverPort, "8081");
    EXPECT_EQ(config.serverName, DefaultParamValue("serverName"));
}

TEST_F(ApplyServerParamsTest, AnUnwritableProgramFolderKeepsTheValuesInTheUsersCopy)
{
    // With the program folder unwritable, the value goes to the user's copy under the sandbox
    // home, and ConfigFilePath() switches to that copy.
    platform::OverrideProgramDir(platform::testsupport::UnwritableFolder());
    EXPECT_EQ(
        ApplyServerParams(config, R"({"resultCode":0,"list":[{"paramName":"serverPort","paramValue":"1"}]})"),
        0);
    EXPECT_EQ(config.serverPort, "1");
    EXPECT_EQ(ConfigFilePath(), sandbox.Path("home/.local/share/velmora/config.ini"));
    EXPECT_EQ(ReadParam("serverPort"), "1");
}

TEST_F(ApplyServerParamsTest, WithNowhereToWriteTheOldValuesStay)
{
    platform::OverrideProgramDir(platform::testsupport::UnwritableFolder());
    // When the user's data folder is unwritable too, the call still returns 0 but serverPort keeps
    // "80".
    platform::SetEnvironmentValue("XDG_DATA_HOME", platform::testsupport::UnwritableFolder());
    EXPECT_EQ(
        ApplyServerParams(config, R"({"resultCode":0,"list":[{"paramName":"serverPort","paramValue":"1"}]})"),
        0);
    EXPECT_EQ(config.serverPort, "80");
}
