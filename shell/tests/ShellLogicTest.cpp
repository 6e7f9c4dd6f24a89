// Device identity, start page, version text and http address splitting.
#include "envcheck/SysInfo.h"
#include "shell/AppVersion.h"
#include "shell/DeviceIdentity.h"
#include "shell/HttpAddress.h"
#include "shell/StartPage.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceIdentityTest, UpperCaseMd5OfLowerCaseSerialAndAddress)
{
    // Reference digests from md5sum.
    EXPECT_EQ("567DEFB4B39E99F23636F9B649ECC86D", MakeDeviceId(0x1a2b, "001122AABBCC"));
    // Even a zero serial with an empty address must give a fixed 32-character uppercase hex value.
    EXPECT_EQ("C7941434924B279AD2431314B959C25A", MakeDeviceId(0, ""));
    // The largest 32-bit serial must be accepted and give its own fixed value.
    EXPECT_EQ("5F748E67D483A388AFF2EC3A1C9FC629", MakeDeviceId(0xffffffffu, ""));
}

TEST(DeviceIdentityTest, SameMachineSameIdentity)
{
    const CSysInfo sysInfo;
    // Reads the real machine; the identity must have 32 characters and repeat on a second call
    // with the same CSysInfo.
    const std::string id = DeviceId(sysInfo);
    EXPECT_EQ(32u, id.size());
    EXPECT_EQ(id, DeviceId(sysInfo));
}

TEST(StartPageTest, ExactUsbKeyArgumentAnywhereSelectsCertificates)
{
    struct Case {
        std::vector<std::string> arguments;
        int page;
    };
    // Only an argument equal to "USBKey" exactly selects page 1, wherever it stands; other case, a
    // trailing space or a leading slash keep page 0, as do no arguments.
    const Case cases[] = {
        { {}, 0 },
        { { "USBKey" }, 1 },
        { { "-x", "y", "USBKey" }, 1 },
        { { "USBKey", "other" }, 1 },
        { { "usbkey" }, 0 },
        { { "USBKEY" }, 0 },
        { { "USBKey " }, 0 },
        { { "/USBKey" }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.page, StartPageOf(c.arguments)) << testing::PrintToString(c.arguments);
}

TEST(AppVersionTest, FirstThreeNumbers)
{
    EXPECT_EQ("1.1.4", VersionText({ 1, 1, 4, 0 }));
    // Each of the first three parts prints as plain decimal and the fourth is dropped: { 10, 0,
    // 65535, 7 } gives "10.0.65535".
    EXPECT_EQ("10.0.65535", VersionText({ 10, 0, 65535, 7 }));
    const platform::FileVersion project = platform::ProjectVersion();
    // Ties the program's version text to the project's file version.
    EXPECT_EQ(VersionText(project), ProgramVersionText());
}

TEST(HttpAddressTest, SplitsHostPortPathAndQuery)
{
    const auto full = SplitHttpAddress("http://127.0.0.1:8080/corvane/servicecenter.html?a=1&b=2");
    ASSERT_TRUE(full);
    EXPECT_EQ("127.0.0.1", full->host);
    EXPECT_EQ(8080, full->port);
    EXPECT_EQ("/corvane/servicecenter.html", full->path);
    EXPECT_EQ("a=1&b=2", full->query);

    // With no port, path or query the address takes port 80, path "/" and an empty query.
    const auto bare = SplitHttpAddress("http://example.invalid");
    ASSERT_TRUE(bare);
    EXPECT_EQ(80, bare->port);
    EXPECT_EQ("/", bare->path);
    EXPECT_EQ("", bare->query);

    for (const char* bad : { "https://h/", "ftp://h", "http://", "http://:80/", "http://h:0/",
             "http://h:70000/", "http://h:8x/", "h/path" })
        EXPECT_FALSE(SplitHttpAddress(bad)) << bad;
}

} // namespace
