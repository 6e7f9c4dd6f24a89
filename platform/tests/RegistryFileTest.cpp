// The stored registry: where the hives live, their text, damaged files, refusals and concurrent writers.
#include "platform/DebugOutput.h"
#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/tests/RegistryTestSupport.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace platform;
using namespace platform::reg;
using namespace platform::reg::test;

namespace {

// Each test gets a fresh sandbox; the two paths are where the machine and user hives are expected
// to be written inside it.
class RegistryFileTest : public ::testing::Test {
protected:
    // Switches to the stored registry before each test, so the calls below go through the hive
    // files that the tests inspect.
    void SetUp() override { UseStoredRegistry(); }

    testsupport::Sandbox sandbox;
    // Sandbox.Path turns these relative paths into paths inside the test's sandbox. Both members
    // are initialized after sandbox because they are declared after it.
    std::string machineFile = sandbox.Path("sysroot/var/lib/velmora/registry/HKEY_LOCAL_MACHINE.reg");
    std::string userFile = sandbox.Path("home/.config/velmora/registry/HKEY_CURRENT_USER.reg");
};

} // namespace

TEST_F(RegistryFileTest, HivesAreTextFilesInTheirFolders)
{
    Key machine;
    ASSERT_EQ(Key::Create(Hive::LocalMachine, "SOFTWARE\\Velmora", machine), kSuccess);
    ASSERT_EQ(machine.SetString("Path", "/opt/velmora"), kSuccess);
    Key user;
    // Creating the deeper key first and then its parent with the same Key object shows two things:
    // Create also succeeds on a key that already exists, and a key with no values is still written
    // as its own section header.
    ASSERT_EQ(Key::Create(Hive::CurrentUser, "Software\\Velmora\\Empty", user), kSuccess);
    ASSERT_EQ(Key::Create(Hive::CurrentUser, "Software\\Velmora", user), kSuccess);
    // In the file, 0x2a must appear as eight hex digits, dword:0000002a.
    ASSERT_EQ(user.SetDword("Count", 0x2a), kSuccess);

    // value_or("") turns a missing file into empty text, so the find simply fails and the test
    // does not stop on an empty optional.
    EXPECT_NE(
        ReadWholeFile(machineFile).value_or("").find("[SOFTWARE\\Velmora]\n\"Path\"=\"/opt/velmora\"\n"),
        std::string::npos);
    std::string userText = ReadWholeFile(userFile).value_or("");
    EXPECT_NE(userText.find("[Software\\Velmora]\n\"Count\"=dword:0000002a\n"), std::string::npos)
        << userText;
    EXPECT_NE(userText.find("[Software\\Velmora\\Empty]\n"), std::string::npos) << userText;
    // The hive file must be readable and writable only by its owner, which is mode 0600.
    struct stat st { };
    ASSERT_EQ(::stat(userFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(DirName(userFile)))
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
}

TEST_F(RegistryFileTest, EveryTextSurvivesTheFile)
{
    // These texts clash with the file's own syntax: quotes, backslashes, brackets, equals signs,
    // line breaks, control bytes, non-ASCII text and surrounding spaces.
    const std::string texts[] = {
        "",
        "quote \" and backslash \\ and = and ]",
        "lines\nand\r\ntabs\t",
        std::string("nul\0and\x01\x7f", 9),
        "中文 text",
        " leading and trailing ",
    };
    Key key;
    // The key path itself holds brackets, an equals sign, quotes and non-ASCII text. Each value
    // name below also holds a quoted pair and ends in a newline.
    ASSERT_EQ(Key::Create(Hive::CurrentUser, "Odd [names] = \"here\"\\中文", key), kSuccess);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        ASSERT_EQ(key.SetString("name " + std::to_string(i) + " \"q\"\n", texts[i]), kSuccess);
    }
    // The read starts the key path with a lowercase letter, which also checks that lookup ignores
    // letter case after the round trip through the file.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(ReadText(Hive::CurrentUser, "odd [names] = \"here\"\\中文",
                      "name " + std::to_string(i) + " \"q\"\n"),
            texts[i])
            << i;
}

TEST_F(RegistryFileTest, ADamagedFileIsReportedAndItsReadablePartKept)
{
    const std::string damaged = "VELMORA REGISTRY 1\n"
                                "\"orphan\"=\"before any key\"\n"
                                "[Software\\Good]\n"
                                "\"a\"=\"1\"\n"
                                "garbage line\n"
                                "\"b\"=dword:zz\n"
                                "\"c\"=\"unterminated\n"
                                "\"d\"=dword:00000010\n"
                                "[Software\\Also good\n"
                                "[Software\\Second]\n"
                                "@=\"default\"\n";
    // The text is written straight to disk, so the registry first meets it when it reads the hive
    // file.
    sandbox.WriteFile("home/.config/velmora/registry/HKEY_CURRENT_USER.reg", damaged);
    std::vector<std::string> reports;
    // The hook captures reports by reference. It is removed at the end of the test, before reports
    // goes out of scope.
    SetDebugOutputHook([&](std::string_view text) { reports.emplace_back(text); });

    EXPECT_EQ(ReadText(Hive::CurrentUser, "Software\\Good", "a"), "1");
    EXPECT_EQ(ReadText(Hive::CurrentUser, "Software\\Second", ""), "default");
    Key good;
    std::uint32_t number = 0;
    ASSERT_EQ(Key::Open(Hive::CurrentUser, "Software\\Good", kAllAccess, good), kSuccess);
    // The value after the damaged lines is still read; dword 00000010 is 16.
    EXPECT_EQ(good.QueryDword("d", number), kSuccess);
    EXPECT_EQ(number, 16u);
    Value value;
    // "b" held an unreadable dword, so the value is absent rather than holding some number.
    EXPECT_EQ(good.QueryValue("b", value), kFileNotFound);

    // One report per reading of the file, naming it and the unreadable lines.
    reports.clear();
    // After reports is cleared, the write must cause exactly one reading of the damaged file and
    // so exactly one report.
    ASSERT_EQ(good.SetString("e", "new"), kSuccess);
    ASSERT_EQ(reports.size(), 1u);
    // The report names the file, then lists the skipped line numbers in file order.
    EXPECT_NE(reports[0].find(userFile + ": unreadable lines skipped: 2 5 6 7 9"), std::string::npos)
        << reports[0];

    // The rewrite keeps what was readable, and the damaged file is kept beside it.
    reports.clear();
    EXPECT_EQ(ReadText(Hive::CurrentUser, "Software\\Good", "a"), "1");
    EXPECT_EQ(ReadText(Hive::CurrentUser, "Software\\Good", "e"), "new");
    EXPECT_EQ(ReadText(Hive::CurrentUser, "Software\\Second", ""), "default");
    // No report appears this time, because the rewritten file holds only readable lines.
    EXPECT_TRUE(reports.empty());
    // The original damaged bytes are kept unchanged beside the hive, under a .damaged suffix.
    EXPECT_EQ(ReadWholeFile(userFile + ".damaged"), damaged);
    SetDebugOutputHook(nullptr);
}

TEST_F(RegistryFileTest, AFileOfGarbageGivesAnEmptyHiveAndAShortReport)
{
    // The file has 1000 lines, and none of them has a readable form.
    std::string garbage;
    for (int i = 0; i < 1000; ++i)
        garbage += std::string("\x01\xff garbage ") + std::to_string(i) + "\n";
    sandbox.WriteFile("home/.config/velmora/registry/HKEY_CURRENT_USER.reg", garbage);
    std::vector<std::string> reports;
    SetDebugOutputHook([&](std::string_view text) { reports.emplace_back(text); });
    // Only the parents of the bridged keys are left.
    EXPECT_EQ(SubKeyNames(Hive::CurrentUser, ""), std::vector<std::string> { "Software" });
    EXPECT_EQ(ValueNames(Hive::CurrentUser, ""), std::vector<std::string> {});
    SetDebugOutputHook(nullptr);
    // reports is checked only after the hook is removed, so no further output can arrive while it
    // is read.
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports[0].find("(1000 in all)"), std::string::npos) << reports[0];
    // The report counts all 1000 lines but stays under 400 characters, so it cannot list every
    // line number.
    EXPECT_LT(reports[0].size(), 400u);
}

TEST_F(RegistryFileTest, AUserWhoCannotWriteTheMachineHiveKeepsItsOwnCopy)
{
    Key machine;
    ASSERT_EQ(Key::Create(Hive::LocalMachine, "SOFTWARE\\Velmora", machine), kSuccess);
    ASSERT_EQ(machine.SetString("Shared", "by the package"), kSuccess);
    const std::string machineText = ReadWholeFile(machineFile).value_or("");
    // The machine hive's folder and file become read-only, so the machine file can no longer be
    // replaced.
    std::filesystem::permissions(DirName(machineFile),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
            | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::filesystem::permissions(machineFile, std::filesystem::perms::owner_read);

    Key key;
    // Create on the existing key still succeeds while the machine hive cannot be written.
    ASSERT_EQ(Key::Create(Hive::LocalMachine, "SOFTWARE\\Velmora", key), kSuccess);
    std::string shared;
    EXPECT_EQ(key.QueryString("Shared", shared), kSuccess);
    EXPECT_EQ(shared, "by the package");
    ASSERT_EQ(key.SetString("Own", "this user"), kSuccess);

    // Writes to the machine hive that this user cannot make land in a per-user copy under the
    // sandbox home's state folder. That copy also holds what the machine file already had.
    const std::string copy = sandbox.Path("home/.local/state/velmora/registry/HKEY_LOCAL_MACHINE.reg");
    const std::string copyText = ReadWholeFile(copy).value_or("");
    EXPECT_NE(copyText.find("\"Shared\"=\"by the package\""), std::string::npos) << copyText;
    EXPECT_NE(copyText.find("\"Own\"=\"this user\""), std::string::npos) << copyText;
    // The machine file itself stays byte for byte as it was.
    EXPECT_EQ(ReadWholeFile(machineFile).value_or(""), machineText);
    Key reopened;
    // A new handle sees "Own", so later reads also come from the per-user copy.
    ASSERT_EQ(Key::Open(Hive::LocalMachine, "SOFTWARE\\Velmora", kAllAccess, reopened), kSuccess);
    EXPECT_EQ(reopened.QueryString("Own", shared), kSuccess);
}

TEST_F(RegistryFileTest, AMachineHiveWithNoPlaceToWriteRefusesWrites)
{
    Key readable;
    // This handle is opened before the environment changes, to show that an already open handle is
    // refused too.
    ASSERT_EQ(Key::Open(Hive::LocalMachine, "", kAllAccess, readable), kSuccess);
    // The sysroot and the per-user state folder both now point somewhere unwritable, which leaves
    // no place to save machine hive writes.
    SetEnvironmentValue("VELMORA_SYSROOT", testsupport::UnwritableFolder());
    SetEnvironmentValue("XDG_STATE_HOME", testsupport::UnwritableFolder());
    Key key;
    EXPECT_EQ(Key::Create(Hive::LocalMachine, "SOFTWARE\\Velmora", key), kAccessDenied);
    EXPECT_EQ(readable.SetString("x", "y"), kAccessDenied);
}

TEST_F(RegistryFileTest, ThreadsWritingAtOnceLoseNoUpdate)
{
    // Six threads of 20 writes each give 120 distinct value names under one key.
    constexpr int kThreads = 6;
    constexpr int kWrites = 20;
    Key parent;
    ASSERT_EQ(Key::Create(Hive::CurrentUser, "Software\\Race", parent), kSuccess);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread opens its own handle, so the writers share only the stored key, not a Key
        // object. Return codes are not checked here; the reads below catch any lost write.
        threads.emplace_back([t] {
            Key key;
            Key::Open(Hive::CurrentUser, "Software\\Race", kAllAccess, key);
            for (int i = 0; i < kWrites; ++i)
                key.SetDword(
                    "t" + std::to_string(t) + "_" + std::to_string(i), static_cast<std::uint32_t>(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kWrites; ++i) {
            // number starts at 999, outside 0 to 19, so a query that leaves it untouched cannot
            // pass as a match.
            std::uint32_t number = 999;
            EXPECT_EQ(parent.QueryDword("t" + std::to_string(t) + "_" + std::to_string(i), number), kSuccess);
            EXPECT_EQ(number, static_cast<std::uint32_t>(i));
        }
    }
}
