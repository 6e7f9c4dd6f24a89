// The program's data folder, write rights by mode bits, and the user's state folder for machine files.
#include "platform/DataFolders.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Read and execute for everybody: the folder can be listed but, by its mode bits, not written.
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
    | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

class DataFoldersTest : public ::testing::Test {
protected:
    // TearDown runs after every test, even one whose assertions failed, so a program folder
    // override never leaks into the next test.
    void TearDown() override { OverrideProgramDir(""); }

    // Creates the folder inside the sandbox and then drops its write bits.
    std::string ReadOnlyDir(const std::string& relative) const
    {
        const std::string path = sandbox.MakeDir(relative);
        fs::permissions(path, kReadOnlyFolder);
        return path;
    }

    testsupport::Sandbox sandbox;
};

// UserCanWrite judges by the mode bits rather than by an access attempt, so root, who could write
// anyway, gets the same answers.
TEST_F(DataFoldersTest, UserCanWriteFollowsTheModeBitsEvenForRoot)
{
    const std::string open = sandbox.MakeDir("open");
    const std::string closed = ReadOnlyDir("closed");
    sandbox.WriteFile("open/locked.txt", "x");
    fs::permissions(sandbox.Path("open/locked.txt"), fs::perms::owner_read);
    sandbox.WriteFile("open/free.txt", "x");
    struct Case {
        std::string path;
        bool writable;
    };
    // A path that does not exist is judged by its nearest existing folder, so
    // "open/new/deeper/file" is writable and "closed/new/file" is not.
    const Case cases[] = {
        { open, true }, { closed, false }, { sandbox.Path("open/free.txt"), true },
        { sandbox.Path("open/locked.txt"), false },
        { sandbox.Path("open/new/deeper/file"), true }, // created in the nearest existing folder
        { sandbox.Path("closed/new/file"), false },
        { testsupport::UnwritableFolder(), false }, // a mount that refuses new files to everybody
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserCanWrite(c.path), c.writable) << c.path;
}

TEST_F(DataFoldersTest, AWritableProgramFolderIsItsOwnDataFolder)
{
    const std::string program = sandbox.MakeDir("program");
    OverrideProgramDir(program);
    // A writable program folder is used as it is, and the fallback folder under home is not even
    // created.
    EXPECT_EQ(ProgramDataDir(), program);
    EXPECT_FALSE(fs::exists(sandbox.Path("home/.local/share/velmora")));
}

TEST_F(DataFoldersTest, AReadOnlyProgramFolderWritesIntoTheUsersDataFolder)
{
    OverrideProgramDir(ReadOnlyDir("program"));
    // A read-only program folder falls back to the user's data folder, which is created on the
    // way.
    EXPECT_EQ(ProgramDataDir(), sandbox.Path("home/.local/share/velmora"));
    EXPECT_TRUE(DirExists(ProgramDataDir()));
    UnsetEnvironmentValue("XDG_DATA_HOME");
    // The answer stays the same without XDG_DATA_HOME, so in this sandbox the variable and the
    // home-based default name the same folder.
    EXPECT_EQ(ProgramDataDir(), sandbox.Path("home/.local/share/velmora"));
}

TEST_F(DataFoldersTest, MachineFilesTheUserCannotWriteMoveToItsStateFolder)
{
    const std::string shared = sandbox.MakeDir("sysroot/var/log/zflog");
    // A file in a folder the user can write keeps its path, and the state folder is not created.
    EXPECT_EQ(WritableOrUserState(shared + "/Tesker.log", ""), shared + "/Tesker.log");
    EXPECT_FALSE(fs::exists(sandbox.Path("home/.local/state/velmora")));

    fs::permissions(shared, kReadOnlyFolder);
    // Once the folder is read-only, the file name moves into the user's state folder; a non-empty
    // second argument adds a subfolder, which is created.
    EXPECT_EQ(WritableOrUserState(shared + "/Tesker.log", ""),
        sandbox.Path("home/.local/state/velmora/Tesker.log"));
    EXPECT_EQ(WritableOrUserState(shared + "/HIVE.reg", "registry"),
        sandbox.Path("home/.local/state/velmora/registry/HIVE.reg"));
    EXPECT_TRUE(DirExists(sandbox.Path("home/.local/state/velmora/registry")));

    // As with the data folder, the state folder is the same without XDG_STATE_HOME.
    UnsetEnvironmentValue("XDG_STATE_HOME");
    EXPECT_EQ(UserStateDir(), sandbox.Path("home/.local/state/velmora"));
}

} // namespace
