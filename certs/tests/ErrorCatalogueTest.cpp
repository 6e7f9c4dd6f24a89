// The control's error catalogue file.
#include "certs/ErrorCatalogue.h"

#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace certs {
namespace {

class ErrorCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }
    platform::testsupport::Sandbox sandbox;
};

TEST_F(ErrorCatalogueTest, PathByBitnessMapsToTheControlFolder)
{
    EXPECT_EQ(
        ErrorCataloguePath(64), platform::JoinPath(platform::SysRoot(), "opt/NorvaleControlNew/errMsg.ini"));
    EXPECT_EQ(
        ErrorCataloguePath(32), platform::JoinPath(platform::SysRoot(), "opt/NorvaleControlNew/errMsg.ini"));
}

TEST_F(ErrorCatalogueTest, WritesAllKeysWithTheirLeadingSpace)
{
    platform::MakeDirs(platform::JoinPath(platform::SysRoot(), "opt/NorvaleControlNew"));
    WriteErrorCatalogue(64);
    const std::string file = ErrorCataloguePath(64);
    const std::string text = platform::ReadWholeFile(file).value_or("");
    EXPECT_NE(text.find("1= ##系统检测到您还没有设置证书或证书设置错误，请打开证书助手设置证书。"),
        std::string::npos);
    EXPECT_NE(text.find("18= 为了不影响您安全办理网上业务，请尽快到http://ca.velmora.example办理新证书"),
        std::string::npos)
        << "key 18 has no ##";
    EXPECT_NE(
        text.find("网址：http://ca.velmora.example/ruzovov/statics/apk/Corvane.zip。"), std::string::npos);
    EXPECT_EQ(platform::ReadIniKeys(file, "error").size(), 25u);
    const auto one = platform::ReadIniValue(file, "error", "1");
    for (const char* key : { "19", "20", "21", "22" })
        EXPECT_EQ(platform::ReadIniValue(file, "error", key), one) << key;
    EXPECT_EQ(platform::ReadIniValue(file, "error", "23"), "##证书解析失败。");
    EXPECT_EQ(platform::ReadIniValue(file, "error", "25"), "##其他控件的异常情况。");
}

TEST_F(ErrorCatalogueTest, AddressesAreSettings)
{
    platform::MakeDirs(platform::JoinPath(platform::SysRoot(), "opt/NorvaleControlNew"));
    platform::ReplaceFileAtomically(platform::JoinPath(platform::ProgramDir(), "config.ini"),
        "[Settings]\nCaSiteAddress=http://site.test\nControlPackageAddress=http://site.test/pkg.zip\n");
    WriteErrorCatalogue(32);
    const std::string text = platform::ReadWholeFile(ErrorCataloguePath(32)).value_or("");
    EXPECT_NE(
        text.find("请尽快到http://site.test办理新证书（或到当地Velmora营业厅办理，营业厅办理地址请登录http://"
                  "site.test查询）"),
        std::string::npos);
    EXPECT_NE(text.find("网址：http://site.test/pkg.zip。"), std::string::npos);
}

TEST_F(ErrorCatalogueTest, PackageFollowsTheSiteWhenOnlyTheSiteIsSet)
{
    platform::MakeDirs(platform::JoinPath(platform::SysRoot(), "opt/NorvaleControlNew"));
    platform::ReplaceFileAtomically(platform::JoinPath(platform::ProgramDir(), "config.ini"),
        "[Settings]\nCaSiteAddress=https://ca.site.test\n");
    WriteErrorCatalogue(64);
    const std::string text = platform::ReadWholeFile(ErrorCataloguePath(64)).value_or("");
    EXPECT_NE(text.find("网址：https://ca.site.test/ruzovov/statics/apk/Corvane.zip。"), std::string::npos);
    EXPECT_EQ(text.find("ca.velmora.example"), std::string::npos)
        << "no address of the built-in site is left";
}

TEST_F(ErrorCatalogueTest, MissingFolderIsSilent)
{
    WriteErrorCatalogue(64);
    EXPECT_FALSE(platform::DirExists(platform::JoinPath(platform::SysRoot(), "opt/NorvaleControlNew")));
}

} // namespace
} // namespace certs
