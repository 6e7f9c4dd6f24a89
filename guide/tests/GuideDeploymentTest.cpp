// Pellora's deployment values: built in, replaced key by key from Pellora.ini, never from config.ini.
#include "guide/GuideDeployment.h"

#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace guide {
namespace {

// Each test points the program folder at a fresh sandbox folder and resets it afterwards, so
// LoadGuideDeployment reads only the files the test writes.
class GuideDeploymentTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }
    platform::testsupport::Sandbox sandbox;
};

TEST_F(GuideDeploymentTest, BuiltInValuesWithoutAFile)
{
    // The program folder's config.ini belongs to the assistant; the guide does not read it.
    sandbox.WriteFile("program/config.ini",
        "[Param]\nserverName=10.1.1.1\nserverPort=8080\n[Settings]\nCaSiteAddress=http://other.test\n");
    const GuideDeployment deployment = LoadGuideDeployment();
    EXPECT_EQ(deployment.service.serverName, DefaultParamValue("serverName"));
    EXPECT_EQ(deployment.service.serverPort, "80");
    EXPECT_EQ(deployment.service.certdown, "/corvane/certif/getCert.action");
    EXPECT_EQ(deployment.caSite, "http://ca.velmora.example");
    EXPECT_EQ(deployment.controlPackage, "http://ca.velmora.example/ruzovov/statics/apk/Corvane.zip");
    EXPECT_EQ(deployment.taxSite, "http://etax.velmora.example");
    // The file looked for is Pellora.ini in the overridden program folder.
    EXPECT_EQ(GuideDeploymentFile(), platform::JoinPath(sandbox.Path("program"), "Pellora.ini"));
}

TEST_F(GuideDeploymentTest, EachKeyOfTheFileReplacesItsValue)
{
    // CRLF line ends and all six keys under [Deployment]; each replaces its built-in value.
    sandbox.WriteFile("program/Pellora.ini",
        "[Deployment]\r\nserverName=127.0.0.1\r\nserverPort=18080\r\ncertdown=/cert\r\n"
        "CaSiteAddress=http://ca.test\r\nControlPackageAddress=http://ca.test/pkg.zip\r\n"
        "TaxOfficeAddress=http://tax.test\r\n");
    const GuideDeployment all = LoadGuideDeployment();
    EXPECT_EQ(all.service.serverName, "127.0.0.1");
    EXPECT_EQ(all.service.serverPort, "18080");
    EXPECT_EQ(all.service.certdown, "/cert");
    EXPECT_EQ(all.caSite, "http://ca.test");
    EXPECT_EQ(all.controlPackage, "http://ca.test/pkg.zip");
    EXPECT_EQ(all.taxSite, "http://tax.test");

    // Rewriting the file with one key shows that missing keys fall back to the built-in values,
    // not to those of the previous load.
    sandbox.WriteFile("program/Pellora.ini", "[Deployment]\nserverPort=9000\n");
    const GuideDeployment some = LoadGuideDeployment();
    EXPECT_EQ(some.service.serverPort, "9000");
    EXPECT_EQ(some.service.serverName, DefaultParamValue("serverName"));
    EXPECT_EQ(some.taxSite, "http://etax.velmora.example");
}

} // namespace
} // namespace guide
