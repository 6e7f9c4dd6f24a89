// The host bridges on sandbox folders: installed browsers, the default browser, programs run at logon.
#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/tests/RegistryTestSupport.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sys/stat.h>

using namespace platform;
using namespace platform::reg;
using namespace platform::reg::test;

namespace {

// Key under LocalMachine whose subkeys come from browser desktop entries, not from stored data.
constexpr const char* kBrowsers = "SOFTWARE\\Clients\\StartMenuInternet";
// Key under CurrentUser whose Progid follows the default http handler.
constexpr const char* kUserChoice
    = "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
// Key whose string values map to autostart desktop files.
constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class RegistryBridgeTest : public ::testing::Test {
protected:
    // The stored registry is needed because the in-memory one has no bridges. The sandbox bin
    // folder goes first on PATH so scripts made by Program are found by their bare names. The XDG
    // folders are fixed and the desktop variable removed so the host's settings cannot leak in.
    // System files sit under sysroot, as the tests' paths show.
    void SetUp() override
    {
        UseStoredRegistry();
        SetEnv("PATH", sandbox.Path("bin") + ":/usr/bin:/bin");
        SetEnv("XDG_DATA_DIRS", "/usr/share");
        SetEnv("XDG_CONFIG_DIRS", "/etc/xdg");
        SetEnv("XDG_CURRENT_DESKTOP", std::nullopt);
    }

    void TearDown() override
    {
        // Restores every variable changed by SetEnv, unsetting those that had no value before.
        for (const auto& [name, value] : saved)
            Assign(name, value);
    }

    void SetEnv(const std::string& name, const std::optional<std::string>& value)
    {
        // emplace keeps the first saved value when a name is set twice, so TearDown returns to the
        // value from before the test.
        saved.emplace(name, EnvironmentValue(name));
        Assign(name, value);
    }

    static void Assign(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            SetEnvironmentValue(name, *value);
        else
            UnsetEnvironmentValue(name);
    }

    // Writes a minimal script, makes it executable and returns its absolute path, which the
    // expected commands compare against.
    std::string Program(const std::string& relative)
    {
        sandbox.WriteFile(relative, "#!/bin/sh\n");
        ::chmod(sandbox.Path(relative).c_str(), 0755);
        return sandbox.Path(relative);
    }

    // Adds the group header and Type=Application; the body supplies the other keys.
    void App(const std::string& relative, const std::string& body)
    {
        sandbox.WriteFile(relative, "[Desktop Entry]\nType=Application\n" + body);
    }

    testsupport::Sandbox sandbox;
    // Original values by variable name; nullopt means the variable was unset.
    std::map<std::string, std::optional<std::string>> saved;
};

} // namespace

TEST_F(RegistryBridgeTest, InstalledBrowsersComeFromWebBrowserDesktopEntries)
{
    std::string fox = Program("bin/fakefox");
    std::string chrome = Program("opt/chrome/chromefake");
    std::string spaced = Program("opt/my browser/run");
    const std::string user = "home/.local/share/applications/";
    const std::string system = "sysroot/usr/share/applications/";
    App(user + "firefox-esr.desktop",
        "Name=Firefox ESR\nName[de]=Feuerfuchs\nCategories=Network;WebBrowser;\nExec=fakefox %u\n");
    App(user + "vendor/chrome.desktop",
        "Name=Google Chrome\nCategories=WebBrowser\nExec=" + chrome + " %U\n");
    App(user + "spaced.desktop",
        "Name=Spaced Browser\nCategories=WebBrowser;\nExec=\"" + spaced + "\" --new %u\n");
    App(user + "odd.desktop", "Name=Odd\\\\Name\\nHere\nCategories=WebBrowser;\nExec=fakefox\n");
    App(user + "office.desktop", "Name=Office\nCategories=Office;\nExec=fakefox\n");
    App(user + "hidden.desktop", "Name=Hidden\nCategories=WebBrowser;\nExec=fakefox\nHidden=true\n");
    App(user + "nodisplay.desktop", "Name=NoDisplay\nCategories=WebBrowser;\nExec=fakefox\nNoDisplay=true\n");
    App(user + "missing.desktop", "Name=Missing\nCategories=WebBrowser;\nExec=no-such-browser-here %u\n");
    App(user + "tryexec.desktop",
        "Name=TryExec\nCategories=WebBrowser;\nExec=fakefox\nTryExec=no-such-browser-here\n");
    App(system + "firefox-esr.desktop", "Name=System Firefox\nCategories=WebBrowser;\nExec=fakefox\n");
    App(system + "sys.desktop", "Name=Sys Browser\nCategories=WebBrowser;\nExec=fakefox\n");
    App(system + "dupe.desktop", "Name=Firefox ESR\nCategories=WebBrowser;\nExec=" + chrome + "\n");

    // Names come from the untranslated Name key and are listed in sorted order. A user entry hides
    // a system entry with the same file id or the same name, and entries in subfolders count.
    // Entries that are not browsers, that are hidden or marked NoDisplay, or whose Exec or TryExec
    // program is not found are left out. The escaped backslash becomes a slash and the escaped
    // newline a space.
    EXPECT_EQ(SubKeyNames(Hive::LocalMachine, kBrowsers),
        (std::vector<std::string> {
            "Firefox ESR", "Google Chrome", "Odd/Name Here", "Spaced Browser", "Sys Browser" }));
    struct Case {
        const char* browser;
        std::string command;
    };
    // The command is the resolved program path alone: bare names are looked up on PATH, quotes are
    // removed, and field codes and extra arguments are dropped. Browser names are matched without
    // regard to case.
    const Case cases[] = {
        { "Firefox ESR", fox },
        { "firefox esr", fox },
        { "Google Chrome", chrome },
        { "Spaced Browser", spaced },
        { "Sys Browser", fox },
        { "Odd/Name Here", fox },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadText(Hive::LocalMachine,
                      std::string(kBrowsers) + "\\" + c.browser + "\\shell\\open\\command", ""),
            c.command)
            << c.browser;
        // Each browser key holds the shell subkey and nothing else.
        EXPECT_EQ(SubKeyNames(Hive::LocalMachine, std::string(kBrowsers) + "\\" + c.browser),
            std::vector<std::string> { "shell" });
    }
    // The key exists all the way up, beside stored keys.
    Key stored;
    // The bridged branch must show up beside stored siblings, and the path through it also matches
    // without regard to case.
    ASSERT_EQ(Key::Create(Hive::LocalMachine, "SOFTWARE\\Velmora", stored), kSuccess);
    EXPECT_EQ(
        SubKeyNames(Hive::LocalMachine, "SOFTWARE"), (std::vector<std::string> { "Clients", "Velmora" }));
    EXPECT_EQ(SubKeyNames(Hive::LocalMachine, "software\\clients"),
        std::vector<std::string> { "StartMenuInternet" });
}

TEST_F(RegistryBridgeTest, TheDefaultBrowserIsTheFirstInstalledHttpHandler)
{
    Program("bin/fakefox");
    App("home/.local/share/applications/firefox-esr.desktop",
        "Name=Firefox ESR\nCategories=WebBrowser;\nExec=fakefox\n");
    App("sysroot/usr/share/applications/google-chrome.desktop",
        "Name=Google Chrome\nCategories=WebBrowser;\nExec=fakefox\n");
    App("sysroot/usr/share/applications/mailer.desktop", "Name=Mailer\nCategories=Email;\nExec=fakefox\n");
    struct Case {
        const char* file;
        const char* content;
        const char* progid;
        const char* startMenuDefault;
    };
    // The first listed handler has no desktop file, so the first one that is installed is chosen.
    const char* list = "[Default Applications]\nx-scheme-handler/http=gone.desktop;google-chrome.desktop;\n";
    // The list is read from the user config folder, the system config folder and the user
    // applications folder, and the Progid is the desktop file id without its extension. A handler
    // that is not a browser still sets the Progid but no start-menu default, and a list that names
    // only an https handler sets neither.
    const Case cases[] = {
        { nullptr, nullptr, "<none>", "<none>" },
        { "home/.config/mimeapps.list", list, "google-chrome", "Google Chrome" },
        { "sysroot/etc/xdg/mimeapps.list", list, "google-chrome", "Google Chrome" },
        { "home/.local/share/applications/mimeapps.list",
            "[Default Applications]\nx-scheme-handler/http=firefox-esr.desktop\n", "firefox-esr",
            "Firefox ESR" },
        { "home/.config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=mailer.desktop\n",
            "mailer", "<none>" },
        { "home/.config/mimeapps.list",
            "[Default Applications]\nx-scheme-handler/https=firefox-esr.desktop\n", "<none>", "<none>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no list");
        // Removing all three lists before each case keeps the cases independent; removing a file
        // that is missing just fails quietly.
        for (const char* f : { "home/.config/mimeapps.list", "sysroot/etc/xdg/mimeapps.list",
                 "home/.local/share/applications/mimeapps.list" })
            std::remove(sandbox.Path(f).c_str());
        if (c.file)
            sandbox.WriteFile(c.file, c.content);
        EXPECT_EQ(ReadText(Hive::CurrentUser, kUserChoice, "Progid"), c.progid);
        // The key path and the value name also match without regard to case.
        EXPECT_EQ(ReadText(Hive::CurrentUser,
                      "SOFTWARE\\MICROSOFT\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice",
                      "progid"),
            c.progid);
        EXPECT_EQ(ReadText(Hive::LocalMachine, kBrowsers, ""), c.startMenuDefault);
    }
}

TEST_F(RegistryBridgeTest, BrowserKeysAreReadOnly)
{
    Program("bin/fakefox");
    App("home/.local/share/applications/b.desktop", "Name=B\nCategories=WebBrowser;\nExec=fakefox\n");
    Key browsers;
    // Even with full access, setting or deleting values and creating a new subkey are refused. "b"
    // opens the existing browser B, whose values stay read-only. DeleteTree on a browser is
    // denied, while a missing one gives not found.
    ASSERT_EQ(Key::Open(Hive::LocalMachine, kBrowsers, kAllAccess, browsers), kSuccess);
    Key sub;
    EXPECT_EQ(browsers.SetString("", "B"), kAccessDenied);
    EXPECT_EQ(browsers.DeleteValue(""), kAccessDenied);
    EXPECT_EQ(browsers.CreateSubKey("New", sub), kAccessDenied);
    EXPECT_EQ(browsers.CreateSubKey("b", sub), kSuccess);
    EXPECT_EQ(sub.SetString("", "x"), kAccessDenied);
    EXPECT_EQ(DeleteTree(Hive::LocalMachine, std::string(kBrowsers) + "\\B"), kAccessDenied);
    EXPECT_EQ(DeleteTree(Hive::LocalMachine, std::string(kBrowsers) + "\\Nope"), kFileNotFound);
    Key choice;
    ASSERT_EQ(Key::Open(Hive::CurrentUser, kUserChoice, kAllAccess, choice), kSuccess);
    // The UserChoice key is read-only as well.
    EXPECT_EQ(choice.SetString("Progid", "IE.HTTP"), kAccessDenied);

    // Above a bridge the stored keys work as usual; deleting the tree leaves the bridge and says so.
    Key clients;
    // Values and subkeys stored under the parent of the bridge work as usual.
    ASSERT_EQ(Key::Open(Hive::LocalMachine, "SOFTWARE\\Clients", kAllAccess, clients), kSuccess);
    ASSERT_EQ(clients.SetString("Note", "stored"), kSuccess);
    ASSERT_EQ(clients.CreateSubKey("Mail", sub), kSuccess);
    EXPECT_EQ(SubKeyNames(Hive::LocalMachine, "SOFTWARE\\Clients"),
        (std::vector<std::string> { "Mail", "StartMenuInternet" }));
    EXPECT_EQ(DeleteKey(Hive::LocalMachine, "SOFTWARE\\Clients"), kAccessDenied);
    EXPECT_EQ(DeleteTree(Hive::LocalMachine, "SOFTWARE\\Clients"), kAccessDenied);
    // After the denied DeleteTree, the stored Mail subkey and Note value are gone and only the
    // bridge remains.
    EXPECT_EQ(SubKeyNames(Hive::LocalMachine, "SOFTWARE\\Clients"),
        std::vector<std::string> { "StartMenuInternet" });
    EXPECT_EQ(ReadText(Hive::LocalMachine, "SOFTWARE\\Clients", "Note"), "<none>");
    EXPECT_EQ(SubKeyNames(Hive::LocalMachine, kBrowsers), std::vector<std::string> { "B" });
}

TEST_F(RegistryBridgeTest, RunValuesAreAutostartEntries)
{
    std::string corvane = Program("opt/velmora/Corvane");
    std::string spaced = Program("opt/My Apps/Corvane");
    Key run;
    ASSERT_EQ(Key::Open(Hive::CurrentUser, kRun, kAllAccess, run), kSuccess);
    // Setting a string value writes an autostart desktop file named after the value, whose Exec
    // line holds the command.
    EXPECT_EQ(run.SetString("Client", corvane), kSuccess);
    std::string file = ReadWholeFile(sandbox.Path("home/.config/autostart/Client.desktop")).value_or("");
    EXPECT_NE(file.find("Type=Application\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Exec=" + corvane + "\n"), std::string::npos) << file;

    struct Case {
        std::string name;
        std::string command;
        std::string execLine; // as the file holds it; empty: not checked
    };
    // Names with a slash, a percent sign, a leading dot, non-ASCII text, blanks, no characters at
    // all, or 16383 characters must all round-trip. A path with a space is quoted on the Exec
    // line, while a command that already has arguments is written as given.
    const Case cases[] = {
        { "Client", corvane, "" },
        { "Spaced", spaced, "Exec=\"" + spaced + "\"" },
        { "WithArgs", "/usr/bin/prog --flag \"x y\"", "Exec=/usr/bin/prog --flag \"x y\"" },
        { "a/b", "one", "" },
        { "%25", "two", "" },
        { ".dot", "three", "" },
        { "中文", "four", "" },
        { " blanks ", " five ", "" },
        { "", "default", "" },
        { std::string(16383, 'n'), "long", "" },
    };
    for (const Case& c : cases) {
        // substr keeps the failure message short for the long name.
        ASSERT_EQ(run.SetString(c.name, c.command), kSuccess) << c.name.substr(0, 20);
        std::string text;
        EXPECT_EQ(run.QueryString(c.name, text), kSuccess) << c.name.substr(0, 20);
        EXPECT_EQ(text, c.command);
    }
    EXPECT_NE(ReadWholeFile(sandbox.Path("home/.config/autostart/Spaced.desktop"))
                  .value_or("")
                  .find(cases[1].execLine),
        std::string::npos);
    EXPECT_NE(ReadWholeFile(sandbox.Path("home/.config/autostart/WithArgs.desktop"))
                  .value_or("")
                  .find(cases[2].execLine),
        std::string::npos);
    // Client was set twice, once before the loop and once in it, yet it counts as a single value,
    // so the total equals the number of cases.
    EXPECT_EQ(ValueNames(Hive::CurrentUser, kRun).size(), std::size(cases));
    std::string text;
    // Value names are matched without regard to case.
    EXPECT_EQ(run.QueryString("CLIENT", text), kSuccess);

    EXPECT_EQ(run.SetString("Client", corvane + "2"), kSuccess);
    EXPECT_EQ(ReadText(Hive::CurrentUser, kRun, "client"), corvane + "2");
    // Deleting under another case of the name still removes the file.
    EXPECT_EQ(run.DeleteValue("client"), kSuccess);
    EXPECT_FALSE(FileExists(sandbox.Path("home/.config/autostart/Client.desktop")));
    EXPECT_EQ(run.QueryString("Client", text), kFileNotFound);
    EXPECT_EQ(run.DeleteValue("Client"), kFileNotFound);

    Key sub;
    // Only string values are accepted here, and subkeys cannot be created.
    EXPECT_EQ(run.SetDword("Number", 1), kUnsupportedType);
    EXPECT_EQ(run.CreateSubKey("Sub", sub), kAccessDenied);
    Key readOnly;
    ASSERT_EQ(Key::Open(Hive::CurrentUser, kRun, kRead, readOnly), kSuccess);
    // A key opened only for reading refuses writes.
    EXPECT_EQ(readOnly.SetString("Client", corvane), kAccessDenied);
}

TEST_F(RegistryBridgeTest, ForeignAutostartEntriesShowWhenTheyRun)
{
    const std::string dir = "home/.config/autostart/";
    sandbox.WriteFile(dir + "foreign.desktop",
        "[Desktop Entry]\nType=Application\nName=Foreign\nExec=/usr/bin/foreign --start\n");
    sandbox.WriteFile(
        dir + "hidden.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/hidden\nHidden=true\n");
    sandbox.WriteFile(dir + "off.desktop",
        "[Desktop "
        "Entry]\nType=Application\nComment=kept\nExec=/usr/bin/off\nX-GNOME-Autostart-enabled=false\n");
    sandbox.WriteFile(dir + "noexec.desktop", "[Desktop Entry]\nType=Application\nName=NoExec\n");
    sandbox.WriteFile(dir + "notes.txt", "not an entry");
    // Only enabled entries with an Exec line are listed; hidden, disabled and Exec-less entries
    // and files that are not desktop entries are skipped. The value name is the file name without
    // its extension, not the Name key, and reading ignores case.
    EXPECT_EQ(ValueNames(Hive::CurrentUser, kRun), std::vector<std::string> { "foreign" });
    EXPECT_EQ(ReadText(Hive::CurrentUser, kRun, "Foreign"), "/usr/bin/foreign --start");

    Key run;
    ASSERT_EQ(Key::Open(Hive::CurrentUser, kRun, kAllAccess, run), kSuccess);
    // The hidden entry is not visible, so deleting it reports not found.
    EXPECT_EQ(run.DeleteValue("hidden"), kFileNotFound);
    // Writing a disabled entry turns it on and keeps its other keys.
    ASSERT_EQ(run.SetString("off", "/usr/bin/off --now"), kSuccess);
    EXPECT_EQ(ReadText(Hive::CurrentUser, kRun, "off"), "/usr/bin/off --now");
    std::string file = ReadWholeFile(sandbox.Path(dir + "off.desktop")).value_or("");
    EXPECT_NE(file.find("Comment=kept"), std::string::npos) << file;
    // Writing the value removes the enable flag and keeps every other key.
    EXPECT_EQ(file.find("X-GNOME-Autostart-enabled"), std::string::npos) << file;
}

TEST_F(RegistryBridgeTest, TheInMemoryRegistryHasNoBridges)
{
    Program("bin/fakefox");
    App("home/.local/share/applications/b.desktop", "Name=B\nCategories=WebBrowser;\nExec=fakefox\n");
    // Switching to the in-memory registry after a browser entry exists: the keys below store data
    // as usual, even a DWORD under Run, and no autostart folder is written.
    UseInMemoryRegistry();
    Key key;
    ASSERT_EQ(
        Key::Create(Hive::LocalMachine, std::string(kBrowsers) + "\\IEXPLORE.EXE\\shell\\open\\command", key),
        kSuccess);
    EXPECT_EQ(key.SetString("", "\"/fake/iexplore.exe\""), kSuccess);
    EXPECT_EQ(SubKeyNames(Hive::LocalMachine, kBrowsers), std::vector<std::string> { "IEXPLORE.EXE" });
    ASSERT_EQ(Key::Create(Hive::CurrentUser, kRun, key), kSuccess);
    EXPECT_EQ(key.SetDword("Client", 1), kSuccess);
    EXPECT_FALSE(DirExists(sandbox.Path("home/.config/autostart")));
    UseStoredRegistry();
    // Back on the stored registry, the bridge shows only B, so the in-memory keys did not carry
    // over.
    EXPECT_EQ(SubKeyNames(Hive::LocalMachine, kBrowsers), std::vector<std::string> { "B" });
}
