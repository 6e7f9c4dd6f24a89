// LoadParamConfig's default rules.
#include "config/ParamConfig.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <filesystem>
#include <gtest/gtest.h>

// Each test gets a fresh sandbox "bin" folder as the program folder, and WriteConfig puts
// config.ini there.
class ParamConfigTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("bin")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    void WriteConfig(const std::string& content) { sandbox.WriteFile("bin/config.ini", content); }

    platform::testsupport::Sandbox sandbox;
    ParamConfig config;
};

TEST_F(ParamConfigTest, KeysAreTheTableInOrderWithTheirDefaults)
{
    ASSERT_EQ(kParamKeys.front().name, "serverName");
    // Checking index 22 as well as both ends pins the order of the table, not only its length.
    ASSERT_EQ(kParamKeys[22].name, "yFileDown");
    ASSERT_EQ(kParamKeys.back().name, "yFileNameChk");
    LoadParamConfig(config);
    EXPECT_EQ(config.serverPort, "80");
    EXPECT_EQ(config.paramURL, "/corvane/param/queryParams.action");
    EXPECT_EQ(config.yFileDown, "/corvane/yunpan/downLoadFilel.action");
    EXPECT_EQ(config.msgURL, "http://" + config.serverName + "/corvane/servicecenter.html");
    EXPECT_FALSE(config.serverName.empty());
    const ParamConfig defaults = DefaultParamConfig();
    for (const ParamKey& key : kParamKeys) {
        // Each field is reached through its table entry's member pointer, so all 25 keys are
        // compared with both DefaultParamValue and DefaultParamConfig.
        EXPECT_EQ(config.*key.member, DefaultParamValue(key.name)) << key.name;
        EXPECT_EQ(defaults.*key.member, config.*key.member) << key.name;
    }
}

TEST_F(ParamConfigTest, FileValuesEmptyValuesAndTheWordError)
{
    struct Case {
        const char* content;
        std::string expectedPort;
        std::string expectedHost;
    };
    // The cases, in order, are these: an empty file gives defaults; a key under another section is
    // ignored; a key is read from [Param]; section and key names match in any case; an empty value
    // stays empty while "Error" gives the default; an unclosed "[Param" line still opens the
    // section; and for a repeated key the first value wins.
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
    // Of 3000 characters, only the first 1023 come back.
    WriteConfig("[Param]\nmsgURL=" + std::string(3000, 'u') + "\n");
    LoadParamConfig(config);
    EXPECT_EQ(config.msgURL, std::string(1023, 'u'));
}

TEST_F(ParamConfigTest, AReadOnlyProgramFolderKeepsItsFileAsTheUsersDefault)
{
    WriteConfig("[Param]\nserverName=shipped.example\nserverPort=8080\n");
    const std::string shipped = sandbox.Path("bin/config.ini");
    // Leaving the program folder readable but not writable makes ConfigFilePath name the user's
    // own copy under the sandbox home.
    std::filesystem::permissions(
        sandbox.Path("bin"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string own = sandbox.Path("home/.local/share/velmora/config.ini");
    EXPECT_EQ(ConfigFilePath(), own);

    // The first load starts the user's copy from the shipped file, so the shipped host is read.
    LoadParamConfig(config);
    EXPECT_EQ(config.serverName, "shipped.example");
    StoreParamValues(config, { { "serverPort", "9090" } });
    EXPECT_EQ(config.serverPort, "9090");
    EXPECT_EQ(config.serverName, "shipped.example");
    // The store goes to the user's copy; the shipped file keeps its text byte for byte.
    EXPECT_EQ(platform::ReadWholeFile(shipped).value_or(""),
        "[Param]\nserverName=shipped.example\nserverPort=8080\n");

    // The user's copy is made once: a later default does not replace what the user has.
    std::filesystem::permissions(sandbox.Path("bin"), std::filesystem::perms::owner_all);
    WriteConfig("[Param]\nserverName=newer.example\n");
    std::filesystem::permissions(
        sandbox.Path("bin"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The user's copy already exists, so the newer shipped host is not taken, and the stored port
    // 9090 stays.
    LoadParamConfig(config);
    EXPECT_EQ(config.serverName, "shipped.example");
    EXPECT_EQ(config.serverPort, "9090");
}

TEST_F(ParamConfigTest, AReadOnlyProgramFolderWithoutAFileStartsFromTheDefaults)
{
    std::filesystem::permissions(
        sandbox.Path("bin"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // With no shipped file, loading gives the defaults, and the store creates only the user's
    // copy, never a file in the program folder.
    LoadParamConfig(config);
    EXPECT_EQ(config.serverPort, "80");
    StoreParamValues(config, { { "serverPort", "9090" } });
    EXPECT_EQ(config.serverPort, "9090");
    EXPECT_FALSE(platform::FileExists(sandbox.Path("bin/config.ini")));
}
