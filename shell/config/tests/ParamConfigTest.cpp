// LoadParamConfig's default rules and ApplyServerParams' handling of server replies.
#include "shell/config/ParamConfig.h"
#include "shell/config/Settings.h"

#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

// Points the program folder at a sandbox "bin" folder so that config.ini is read and written
// there; TearDown passes an empty path to reset the override.
class ParamConfigTest : public ::testing::Test {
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

// With no config.ini, each member must equal DefaultParamValue for its key, so the table and the
// defaults cannot drift apart.
TEST_F(ParamConfigTest, KeysAreTheTableInOrderWithTheirDefaults)
{
    ASSERT_EQ(kParamKeys.front().name, "serverName");
    ASSERT_EQ(kParamKeys[22].name, "yFileDown");
    ASSERT_EQ(kParamKeys.back().name, "yFileNameChk");
    LoadParamConfig(config);
    EXPECT_EQ(config.serverPort, "80");
    EXPECT_EQ(config.paramURL, "/corvane/param/queryParams.action");
    EXPECT_EQ(config.yFileDown, "/corvane/yunpan/downLoadFilel.action");
    // msgURL's default is built from the default serverName, so both must change together.
    EXPECT_EQ(config.msgURL, "http://" + config.serverName + "/corvane/servicecenter.html");
    EXPECT_FALSE(config.serverName.empty());
    for (const ParamKey& key : kParamKeys)
        EXPECT_EQ(config.*key.member, DefaultParamValue(key.name)) << key.name;
}

TEST_F(ParamConfigTest, FileValuesEmptyValuesAndTheWordError)
{
    struct Case {
        const char* content;
        std::string expectedPort;
        std::string expectedHost;
    };
    // The rows cover, in order: no file, the wrong section, plain values, section and key names in
    // another case, an empty value that is kept while "Error" falls back, garbage and an unclosed
    // header that still let serverPort=5 through, and a duplicate key where the first value wins.
    const Case cases[] = {
        { "", "80", DefaultParamValue("serverName") },
        { "[Other]\nserverPort=1\n", "80", DefaultParamValue("serverName") },
        { "[Param]\nserverPort=8080\nserverName=svc\n", "8080", "svc" },
        { "[param]\nSERVERPORT=9\n", "9", DefaultParamValue("serverName") },
        { "[Param]\nserverPort=\nserverName=Error\n", "", DefaultParamValue("serverName") },
        { "garbage line\n[Param\nserverPort=5\n", "5", DefaultParamValue("serverName") },
        { "[Param]\nserverPort=1\nserverPort=2\n", "1", DefaultParamValue("serverName") },
    };
    for (const Case& c : cases) {
        WriteConfig(c.content);
        LoadParamConfig(config);
        EXPECT_EQ(config.serverPort, c.expectedPort) << c.content;
        EXPECT_EQ(config.serverName, c.expectedHost) << c.content;
    }
}

TEST_F(ParamConfigTest, OverlongValueIsCutToTheReadBuffer)
{
    WriteConfig("[Param]\nmsgURL=" + std::string(3000, 'u') + "\n");
    LoadParamConfig(config);
    // A 3000-character value comes back as its first 1023 characters.
    EXPECT_EQ(config.msgURL, std::string(1023, 'u'));
}

TEST_F(ParamConfigTest, ServerListIsStoredAndTakesEffectAtOnce)
{
    // futureKey is not a member but is still written to the file, and an empty paramValue is
    // stored as empty rather than replaced by the default.
    const char* reply = R"({"resultCode":0,"list":[
        {"paramId":1,"paramName":"serverName","paramType":1,"paramValue":"new.host"},
        {"paramId":2,"paramName":"serverPort","paramType":1,"paramValue":"8088"},
        {"paramId":3,"paramName":"futureKey","paramType":1,"paramValue":"kept"},
        {"paramId":4,"paramName":"msgURL","paramType":1,"paramValue":""}]})";
    EXPECT_EQ(ApplyServerParams(config, reply), 0);
    // The members change without calling LoadParamConfig here, because ApplyServerParams reloads
    // them itself.
    EXPECT_EQ(config.serverName, "new.host");
    EXPECT_EQ(config.serverPort, "8088");
    EXPECT_EQ(config.msgURL, "");
    EXPECT_EQ(ReadParam("futureKey"), "kept");
}

TEST_F(ParamConfigTest, RepliesThatChangeNothing)
{
    WriteConfig("[Param]\nserverPort=1234\n");
    const std::string before = platform::ReadWholeFile(ConfigFilePath()).value();
    struct Case {
        std::string reply;
        int expected;
    };
    // A string resultCode "0", a top-level array and a list that is an object are all rejected
    // with -1; an empty list and a missing list return 0.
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
        // Each case first sets a stale port, so a reload is visible as the port going back to the
        // file's 1234.
        config.serverPort = "stale";
        EXPECT_EQ(ApplyServerParams(config, c.reply), c.expected) << c.reply;
        EXPECT_EQ(platform::ReadWholeFile(ConfigFilePath()).value(), before) << c.reply;
        // The -1 cases include the empty reply, and the expected check comes first so front() is
        // never called on it; the non-JSON reply returns 0 without a reload.
        if (c.expected == 0 && c.reply.front() == '{') {
            EXPECT_EQ(config.serverPort, "1234") << "reloaded after " << c.reply;
        }
    }
}

// Non-objects, non-string names, object values, empty names and a value holding line breaks are
// skipped; a numeric value 8081 is stored as the text "8081".
TEST_F(ParamConfigTest, ElementsOfTheWrongShapeAreSkipped)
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
    // The multi-line serverName was not written, so after the reload serverName keeps its default
    // and the embedded serverPort=1 has no effect.
    EXPECT_EQ(config.serverName, DefaultParamValue("serverName"));
}

// The store fails quietly: the result is still 0, and the reload finds nothing stored, so
// serverPort is the default 80.
TEST_F(ParamConfigTest, UnwritableProgramFolderKeepsTheOldValues)
{
    platform::OverrideProgramDir(platform::testsupport::UnwritableFolder());
    EXPECT_EQ(
        ApplyServerParams(config, R"({"resultCode":0,"list":[{"paramName":"serverPort","paramValue":"1"}]})"),
        0);
    EXPECT_EQ(config.serverPort, "80");
}

TEST_F(ParamConfigTest, SettingsComeFromTheirOwnSectionWithDefaults)
{
    // LoginMask appears in both sections; only the [Settings] value counts, and the lower-case key
    // still finds it.
    WriteConfig("[Param]\nLoginMask=param\n[Settings]\nLoginMask=7\n");
    EXPECT_EQ(ReadSetting("loginmask", "1"), "7");
    EXPECT_EQ(ReadSetting("Other", "dflt"), "dflt");
}
