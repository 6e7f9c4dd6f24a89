// [Settings] of config.ini: every built-in setting's default, values from the file, names in any case.
#include "config/Settings.h"
#include "config/ParamConfig.h"

#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace {

using setting::BuiltinSetting;

// Each test gets a fresh sandbox "bin" folder as the program folder, with config.ini written there
// by WriteConfig.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("bin")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    void WriteConfig(const std::string& content) { sandbox.WriteFile("bin/config.ini", content); }

    platform::testsupport::Sandbox sandbox;
};

// The settings of config.ini.
const BuiltinSetting kConfigSettings[] = {
    setting::kDesKeyY,
    setting::kDesKeyN,
    setting::kVoucherPassword,
    setting::kControlPin,
    setting::kLoginMarker,
    setting::kLoginOffset,
    setting::kLoginMask,
    setting::kPublisherKeyFile,
    setting::kCaSiteAddress,
    setting::kControlPackageAddress,
    setting::kTaxOfficeAddress,
    setting::kExpiryReminderDays,
};

TEST_F(SettingsTest, EachSettingHasItsDefaultUntilTheFileGivesAValue)
{
    // With no config.ini at all, every setting reads as its default.
    for (const BuiltinSetting& s : kConfigSettings)
        EXPECT_EQ(ReadSetting(s), s.defaultValue) << s.name;
    std::string file = "[Settings]\n";
    for (const BuiltinSetting& s : kConfigSettings)
        file += std::string(s.name) + "=set " + std::string(s.name) + "\n";
    WriteConfig(file);
    for (const BuiltinSetting& s : kConfigSettings)
        EXPECT_EQ(ReadSetting(s), "set " + std::string(s.name));
}

TEST_F(SettingsTest, SettingsComeFromTheirOwnSectionWithNamesInAnyCase)
{
    // The [Param] values must be ignored; the lower-case "[settings]" header and "loginmask" still
    // match; "DESKEYY=" gives an empty value; DesKeyN, present only under [Param], falls back to
    // its default.
    WriteConfig("[Param]\nLoginMask=param\nDesKeyN=param\n[settings]\nloginmask=7\nDESKEYY=\n");
    EXPECT_EQ(ReadSetting(setting::kLoginMask), "7");
    EXPECT_EQ(ReadSetting(setting::kDesKeyY), "") << "an empty value is a value";
    EXPECT_EQ(ReadSetting(setting::kDesKeyN), setting::kDesKeyN.defaultValue);
}

TEST_F(SettingsTest, ReadIfSetTellsAGivenValueFromTheDefault)
{
    // With no file, the setting is reported as unset rather than as its default.
    EXPECT_EQ(ReadSettingIfSet(setting::kCaSiteAddress), std::nullopt) << "no file";
    WriteConfig("[Param]\nCaSiteAddress=param\n[Settings]\ncasiteaddress=http://site.test\nDesKeyY=\n");
    EXPECT_EQ(ReadSettingIfSet(setting::kCaSiteAddress), "http://site.test");
    EXPECT_EQ(ReadSettingIfSet(setting::kDesKeyY), "") << "an empty value is a value";
    // ControlPackageAddress is missing from [Settings], so it is reported as unset, although
    // ReadSetting would give its default.
    EXPECT_EQ(ReadSettingIfSet(setting::kControlPackageAddress), std::nullopt);
}

} // namespace
