// Program folder, special folders, the fixed-path table and the system root.
#include "platform/Paths.h"
#include "platform/DebugOutput.h"
#include "platform/Environment.h"
#include "platform/NamedMutex.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace platform;

TEST(PathsTest, ProgramDirIsTheFolderOfThisTestAndCanBeOverridden)
{
    EXPECT_EQ(BaseName(ProgramPath()), "platform_tests");
    EXPECT_EQ(ProgramDir(), DirName(ProgramPath()));
    // OverrideProgramDir replaces what ProgramDir answers, and an empty string brings back the
    // folder derived from ProgramPath; the reset at the end keeps later tests from seeing the fake
    // folder.
    OverrideProgramDir("/elsewhere");
    EXPECT_EQ(ProgramDir(), "/elsewhere");
    OverrideProgramDir("");
    EXPECT_EQ(ProgramDir(), DirName(ProgramPath()));
}

TEST(PathsTest, ModuleDirOfCodeInThisProgramIsTheProgramDir)
{
    // The address of ProgramDir lies inside this executable, so ModuleDir of that address must
    // name the same folder that ProgramDir reports, which holds only while no override is active.
    EXPECT_EQ(ModuleDir(reinterpret_cast<const void*>(&ProgramDir)), ProgramDir());
}

TEST(PathsTest, SpecialFoldersFollowTheEnvironment)
{
    // The Sandbox points the environment at folders under its root, as the expected paths show:
    // home, tmp and run, with the data folder at home/.local/share.
    testsupport::Sandbox sandbox;
    EXPECT_EQ(AppDataDir(), sandbox.Path("home/.local/share"));
    EXPECT_EQ(UserConfigDir(), sandbox.Path("home/.config"));
    EXPECT_EQ(TempDir(), sandbox.Path("tmp"));
    EXPECT_EQ(RuntimeDir(), sandbox.Path("run"));
    EXPECT_EQ(HomeDir(), sandbox.Path("home"));
    // With XDG_DATA_HOME removed, AppDataDir falls back to HomeDir plus .local/share, which is the
    // same path the sandbox had set, so the answer must not change.
    UnsetEnvironmentValue("XDG_DATA_HOME");
    EXPECT_EQ(AppDataDir(), sandbox.Path("home/.local/share"));
}

TEST(PathsTest, WithoutXdgRuntimeDirThePrivateFallbackIsUsedOrRefused)
{
    namespace fs = std::filesystem;
    testsupport::Sandbox sandbox;
    // Without XDG_RUNTIME_DIR, RuntimeDir must use a folder under TempDir whose name carries the
    // real user id.
    UnsetEnvironmentValue("XDG_RUNTIME_DIR");
    const std::string fallback = sandbox.Path("tmp/velmora-" + std::to_string(::getuid()));
    std::vector<std::string> debug;
    // Every debug message is collected so the test can count how often RuntimeDir reports a
    // refusal.
    SetDebugOutputHook([&](std::string_view text) { debug.emplace_back(text); });
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool accepted;
    };
    // Only a missing folder, which gets created, or a real directory with owner-only permissions
    // is accepted. Group or other bits, a symbolic link even to a private folder, and a plain file
    // are all refused.
    const Case cases[] = {
        { "missing: created", [] {}, true },
        { "ours, 0700",
            [&] {
                fs::create_directory(fallback);
                fs::permissions(fallback, fs::perms::owner_all);
            },
            true },
        { "ours, 0755",
            [&] {
                fs::create_directory(fallback);
                fs::permissions(fallback, fs::perms(0755));
            },
            false },
        { "ours, 0777",
            [&] {
                fs::create_directory(fallback);
                fs::permissions(fallback, fs::perms(0777));
            },
            false },
        { "a link to a private folder",
            [&] {
                fs::create_directory(sandbox.Path("elsewhere"));
                fs::permissions(sandbox.Path("elsewhere"), fs::perms::owner_all);
                fs::create_directory_symlink(sandbox.Path("elsewhere"), fallback);
            },
            false },
        { "a file", [&] { sandbox.WriteFile("tmp/velmora-" + std::to_string(::getuid()), ""); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no fallback, so the first case tests creation and every later
        // prepare step builds its own state from nothing.
        fs::remove_all(fallback);
        c.prepare();
        // The message count before the call lets an accepted case prove that it logged nothing.
        const std::size_t said = debug.size();
        EXPECT_EQ(RuntimeDir(), c.accepted ? fallback : std::string());
        if (c.accepted) {
            // A created or accepted folder must end up with owner-only permissions; masking with
            // perms::all drops the bits outside the permission set.
            EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);
            EXPECT_EQ(debug.size(), said);
        } else {
            // A refused runtime folder must also stop NamedMutex creation, and no relative folder
            // may appear in the current directory as a substitute.
            EXPECT_FALSE(NamedMutex().Create("refused")) << "no lock without a private folder";
            EXPECT_FALSE(fs::exists("velmora"));
        }
    }
    // The refusal is said once, with the folder's name.
    ASSERT_EQ(debug.size(), 1u);
    // The single refusal message must contain the full fallback path.
    EXPECT_NE(debug[0].find(fallback), std::string::npos) << debug[0];
    // Only root can hand the folder to another uid, so the foreign-owner case runs only when the
    // effective user id is 0. There the folder is private in every other way.
    if (::geteuid() == 0) {
        fs::remove_all(fallback);
        fs::create_directory(fallback);
        fs::permissions(fallback, fs::perms::owner_all);
        ASSERT_EQ(::chown(fallback.c_str(), 65534, 65534), 0);
        EXPECT_EQ(RuntimeDir(), "") << "owned by another user";
    }
    // The hook captures the local vector by reference, so it must be cleared before the vector
    // goes out of scope.
    SetDebugOutputHook({});
}

TEST(PathsTest, FixedPathTableMapsUnderTheSystemRoot)
{
    testsupport::Sandbox sandbox;
    const std::string root = sandbox.Path("sysroot");
    struct Case {
        const char* windows;
        std::string expected;
    };
    // Drive letters and folder names match without regard to case, so c:\zflog and C:\ZFLOG map to
    // the same place. A prefix that matches only part of a folder name, as in fakepathological, is
    // left unmapped and only has its backslashes turned into slashes, and so is a relative name.
    const Case cases[] = {
        { "C:\\Program Files (x86)\\NorvaleControlNew\\errMsg.ini",
            root + "/opt/NorvaleControlNew/errMsg.ini" },
        { "C:\\Program Files\\NorvaleControlNew", root + "/opt/NorvaleControlNew" },
        { "c:\\zflog\\Tesker.log", root + "/var/log/zflog/Tesker.log" },
        { "C:\\ZFLOG\\Tesker.log", root + "/var/log/zflog/Tesker.log" },
        { "C:\\fakepath\\a\\b.cer", root + "/fakepath/a/b.cer" },
        { "D:\\CADownloads\\x.pdf", sandbox.Path("home/Downloads") + "/CADownloads/x.pdf" },
        { "C:\\fakepathological", "C:/fakepathological" },
        { "relative\\name", "relative/name" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapFixedPath(c.windows), c.expected) << c.windows;
}

TEST(PathsTest, WithoutSysRootFixedPathsAreAbsolute)
{
    testsupport::Sandbox sandbox;
    // With the system-root variable gone, SysRoot is empty and mapped paths start at the real
    // filesystem root.
    UnsetEnvironmentValue("VELMORA_SYSROOT");
    EXPECT_EQ(SysRoot(), "");
    EXPECT_EQ(MapFixedPath("C:\\fakepath"), "/fakepath");
}

TEST(PathsTest, JoinBaseAndDirNames)
{
    // JoinPath leaves a single separator where a trailing and a leading slash meet, and an empty
    // base returns the second part unchanged.
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(BaseName("/a/b.txt"), "b.txt");
    EXPECT_EQ(BaseName("b.txt"), "b.txt");
    EXPECT_EQ(DirName("/a/b.txt"), "/a");
    // DirName keeps "/" for a file at the root and returns an empty string for a bare name with no
    // folder.
    EXPECT_EQ(DirName("/b.txt"), "/");
    EXPECT_EQ(DirName("b.txt"), "");
}

TEST(PathsTest, MakeDirsAndExistence)
{
    testsupport::Sandbox sandbox;
    const std::string deep = sandbox.Path("x/y/z");
    EXPECT_FALSE(DirExists(deep));
    EXPECT_TRUE(MakeDirs(deep));
    EXPECT_TRUE(DirExists(deep));
    // A directory does not count as a file for FileExists.
    EXPECT_FALSE(FileExists(deep));
    sandbox.WriteFile("x/f.txt", "1");
    EXPECT_TRUE(FileExists(sandbox.Path("x/f.txt")));
    // MakeDirs reports failure when it cannot create under a parent it may not write to.
    EXPECT_FALSE(MakeDirs(testsupport::UnwritableFolder() + "/sub"));
}
