// Default and installed browsers read through the registry, and the run-at-logon value.
#include "envcheck/SysInfo.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <vector>

using platform::reg::Hive;
using platform::reg::Key;

// Each test runs against an in-memory registry holding only what it writes, and the stored
// registry is put back afterwards. The fixture's CSysInfo reads through whichever registry is
// active.
class InstalledBrowsersTest : public ::testing::Test {
protected:
    void SetUp() override { platform::reg::UseInMemoryRegistry(); }
    void TearDown() override { platform::reg::UseStoredRegistry(); }

    // A browser whose command is this test program, which carries the project's version.
    void AddBrowser(const std::string& name, const std::string& command = platform::ProgramPath())
    {
        Key key;
        ASSERT_EQ(Key::Create(Hive::LocalMachine,
                      "SOFTWARE\\Clients\\StartMenuInternet\\" + name + "\\shell\\open\\command", key),
            platform::reg::kSuccess);
        // The command goes into the key's default (unnamed) value, wrapped in quotes as a browser
        // registers it.
        key.SetString("", "\"" + command + "\"");
    }

    CSysInfo info;
};

TEST_F(InstalledBrowsersTest, DefaultBrowserByGeneration)
{
    Key key;
    ASSERT_EQ(Key::Create(Hive::LocalMachine, "SOFTWARE\\Clients\\StartMenuInternet", key),
        platform::reg::kSuccess);
    key.SetString("", "FIREFOX.EXE");
    // The same Key object now opens UserChoice, so the loop's Progid writes land there while the
    // StartMenuInternet default stays FIREFOX.EXE.
    ASSERT_EQ(
        Key::Create(Hive::CurrentUser,
            "SOFTWARE\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice", key),
        platform::reg::kSuccess);
    struct Case {
        const char* progid;
        int generation;
        int result;
        const char* name;
    };
    const Case cases[] = {
        { "ChromeHTML 360", 1, 0, "chrome" },
        { "IE.HTTP", 1, 0, "ie" },
        { "Epiphany-Web", 1, 0, "Epiphany-Web" },
        { "IE.HTTP", 0, 0, "firefox" },
        { "IE.HTTP", 2, -1, "unchanged" },
        { "IE.HTTP", -1, -1, "unchanged" },
    };
    for (const Case& c : cases) {
        key.SetString("Progid", c.progid);
        std::string name = "unchanged";
        EXPECT_EQ(info.GetDefaultBrowser(name, c.generation), c.result) << c.progid;
        EXPECT_EQ(name, c.name);
    }
    key.DeleteValue("Progid");
    std::string name;
    EXPECT_EQ(info.GetDefaultBrowser(name, 1), -1);
}

// An empty registry yields success with no entries. Subkey names map to short names, for example
// IEXPLORE.EXE to ie, 360se to 360 and both Firefox keys to firefox. A key counts only if its name
// is known and its command has a readable version.
TEST_F(InstalledBrowsersTest, ElevenBrowsersListTenAndUnknownOnesDoNotCount)
{
    BrowserList list;
    EXPECT_EQ(info.GetInstalledBrowsers(list), 0);
    EXPECT_EQ(list.count, 0);
    const char* names[] = { "Chrome", "Firefox", "IEXPLORE.EXE", "Opera", "Safari", "UCBrowser", "360se",
        "QQBrowser", "Baidu", "Chromium", "Firefox ESR" };
    for (const char* name : names)
        AddBrowser(name);
    AddBrowser("Epiphany");
    AddBrowser("Chrome Beta", platform::ProgramDir() + "/no-such-program");
    ASSERT_EQ(info.GetInstalledBrowsers(list), 0);
    EXPECT_EQ(list.count, 10);
    EXPECT_EQ(list.entries[0].name, "360");
    EXPECT_EQ(list.entries[0].commandPath, platform::ProgramPath());
    // The version comes from the command's file, which is this test program, so it equals the
    // project version.
    EXPECT_EQ(list.entries[0].versions, platform::ProjectVersion());
    // Subkeys in name order; "Chromium", "Epiphany" (no known word) and "Chrome Beta" (no version) do not
    // count.
    std::vector<std::string> listed;
    for (int i = 0; i < list.count; ++i)
        listed.push_back(list.entries[i].name);
    EXPECT_EQ(listed,
        (std::vector<std::string> {
            "360", "baidu", "chrome", "firefox", "firefox", "ie", "opera", "qq", "safari", "uc" }));
    // OrderBrowsers keeps five of the ten entries and puts ie then chrome first, the same order
    // the browsers row shows.
    const BrowserList shown = CSysInfo::OrderBrowsers(list);
    EXPECT_EQ(shown.count, 5);
    EXPECT_EQ(shown.entries[0].name, "ie");
    EXPECT_EQ(shown.entries[1].name, "chrome");
}

TEST_F(InstalledBrowsersTest, RegistryDefaultValueWithoutQuotes)
{
    AddBrowser("Chrome", "/usr/bin/chrome");
    std::string value;
    EXPECT_EQ(info.ReadRegDefaultValue(Hive::LocalMachine,
                  "SOFTWARE\\Clients\\StartMenuInternet\\Chrome\\shell\\open\\command", value, 256),
        0);
    EXPECT_EQ(value, "/usr/bin/chrome");
    // The size limit includes room for a terminator: a limit of 5 keeps four characters, so
    // "/usr/bin/chrome" becomes "/usr", and the call still returns 0.
    EXPECT_EQ(info.ReadRegDefaultValue(Hive::LocalMachine,
                  "SOFTWARE\\Clients\\StartMenuInternet\\Chrome\\shell\\open\\command", value, 5),
        0);
    EXPECT_EQ(value, "/usr");
    EXPECT_EQ(info.ReadRegDefaultValue(Hive::LocalMachine, "SOFTWARE\\Nope", value, 256), -1);
}

// Run-at-logon is a Client.desktop autostart file under the sandbox's home that names the program
// path. Turning it off removes the file, and IsRunAtLogon then answers 0 again.
TEST(RunAtLogonTest, TheClientValueIsAnAutostartEntry)
{
    platform::testsupport::Sandbox sandbox;
    CSysInfo info;
    EXPECT_EQ(info.IsRunAtLogon(), 0);
    ASSERT_EQ(info.SetRunAtLogon(true), 0);
    EXPECT_EQ(info.IsRunAtLogon(), 1);
    const std::optional<std::string> entry
        = platform::ReadWholeFile(sandbox.Path("home/.config/autostart/Client.desktop"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_NE(entry->find(platform::ProgramPath()), std::string::npos);
    ASSERT_EQ(info.SetRunAtLogon(false), 0);
    EXPECT_EQ(info.IsRunAtLogon(), 0);
    EXPECT_FALSE(platform::FileExists(sandbox.Path("home/.config/autostart/Client.desktop")));
}
