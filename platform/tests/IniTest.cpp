// Private-profile semantics: defaults, letter case, capacity, creation, atomic writes, failures.
#include "platform/Ini.h"
#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

using namespace platform;

class IniTest : public ::testing::Test {
protected:
    testsupport::Sandbox sandbox;
    // Declared after sandbox because members are initialised in declaration order and this
    // initialiser calls sandbox.Path.
    std::string file = sandbox.Path("config.ini");
};

// The cases pin down the read rules: blanks around an unquoted value are trimmed, one pair of
// surrounding double quotes is removed with the spaces inside kept, section and key match in any
// letter case, and the value is split only at the first '='.
TEST_F(IniTest, ReadsValuesAsTheWindowsCallDoes)
{
    // Every line ends in CRLF. The file also holds a comment, a line with no '=', a duplicate key
    // and a second section whose name differs from the first only in letter case.
    sandbox.WriteFile("config.ini",
        "; comment\r\n"
        "[Param]\r\n"
        "serverName = ca.example \r\n"
        "empty=\r\n"
        "quoted=\"  spaced  \"\r\n"
        "dup=first\r\n"
        "dup=second\r\n"
        "this line is not ini\r\n"
        "eq=a=b\r\n"
        "[Other]\r\n"
        "serverName=other\r\n"
        "[param]\r\n"
        "late=ignored\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // The harder cases: "dup" yields "first", so the first of two equal keys wins. "late" yields
    // the default, so only the first section named Param in any letter case is read and the later
    // "[param]" is not merged into it.
    const Case cases[] = {
        { "Param", "serverName", "ca.example" },
        { "PARAM", "SERVERNAME", "ca.example" },
        { "Param", "empty", "" },
        { "Param", "quoted", "  spaced  " },
        { "Param", "dup", "first" },
        { "Param", "eq", "a=b" },
        { "Other", "serverName", "other" },
        { "Param", "missing", "DEF" },
        { "Param", "late", "DEF" },
        { "Nope", "serverName", "DEF" },
    };
    // A capacity of 1024 is larger than every value here, so no case is cut short. "DEF" marks a
    // lookup that found nothing.
    for (const Case& c : cases)
        EXPECT_EQ(ReadIniString(file, c.section, c.key, "DEF", 1024), c.expected)
            << c.section << "/" << c.key;
}

TEST_F(IniTest, MissingFileGivesDefaultWithTrailingBlanksDropped)
{
    // The trailing blanks of the default are dropped: "Error  " gives "Error", and a default of
    // blanks only gives the empty string.
    EXPECT_EQ(ReadIniString(sandbox.Path("none.ini"), "Param", "k", "Error  ", 1024), "Error");
    EXPECT_EQ(ReadIniString(sandbox.Path("none.ini"), "Param", "k", "   ", 1024), "");
    // ReadIniInt returns its default, 7, unchanged when the file is missing.
    EXPECT_EQ(ReadIniInt(sandbox.Path("none.ini"), "Error", "Count", 7), 7);
}

TEST_F(IniTest, ValueIsCutToCapacityAtACharacterBoundary)
{
    ASSERT_TRUE(WriteIniString(file, "Param", "long", std::string(2000, 'a')));
    // The capacity keeps one place for a terminator, as the Windows call does, so 2000 stored
    // characters read back as 1024 - 1 = 1023.
    EXPECT_EQ(ReadIniString(file, "Param", "long", "", 1024).size(), 1023u);
    ASSERT_TRUE(WriteIniString(file, "Param", "cn", "中文"));
    // "中文" is six bytes in UTF-8, three per character. Capacity 6 leaves room for 5 bytes, so only
    // the first character fits whole, and the second is dropped rather than split. Capacity 0
    // leaves room for nothing.
    EXPECT_EQ(ReadIniString(file, "Param", "cn", "", 6), "中");
    EXPECT_EQ(ReadIniString(file, "Param", "cn", "", 0), "");
}

TEST_F(IniTest, WriteCreatesFileSectionAndKeyAndKeepsTheRest)
{
    // The file does not exist yet, so this one write must create the file, the section and the
    // key.
    ASSERT_TRUE(WriteIniString(file, "Param", "serverName", "host"));
    ASSERT_TRUE(WriteIniString(file, "Error", "Count", "3"));
    // This write matches the existing section and key in another letter case. The section keeps
    // its first spelling, "Param", but the key is renamed to this call's "SERVERNAME", as
    // ReadIniKeys shows below.
    ASSERT_TRUE(WriteIniString(file, "param", "SERVERNAME", "other"));
    ASSERT_TRUE(WriteIniString(file, "Param", "serverPort", "8080"));
    EXPECT_EQ(ReadIniString(file, "Param", "serverName", "", 64), "other");
    EXPECT_EQ(ReadIniString(file, "Param", "serverPort", "", 64), "8080");
    EXPECT_EQ(ReadIniInt(file, "Error", "Count", 0), 3);
    // Sections are listed in the order they were first written.
    EXPECT_EQ(ReadIniSectionNames(file), (std::vector<std::string> { "Param", "Error" }));
    EXPECT_EQ(ReadIniKeys(file, "PARAM"), (std::vector<std::string> { "SERVERNAME", "serverPort" }));

    // std::nullopt as the value deletes the key, so the read afterwards falls back to its default.
    ASSERT_TRUE(WriteIniString(file, "Param", "serverPort", std::nullopt));
    EXPECT_EQ(ReadIniString(file, "Param", "serverPort", "gone", 64), "gone");
    ASSERT_TRUE(DeleteIniSection(file, "Error"));
    EXPECT_EQ(ReadIniSectionNames(file), (std::vector<std::string> { "Param" }));
}

TEST_F(IniTest, CommentsAndLineEndingsSurviveAnEdit)
{
    sandbox.WriteFile("config.ini", "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(WriteIniString(file, "A", "z", "3"));
    // The new key goes after the last key of [A] and before the blank line that separates the
    // sections. The leading comment and the CRLF line ends stay as they were.
    EXPECT_EQ(ReadWholeFile(file).value(), "; keep me\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
    // Carriage returns at the end of a file with line feeds leave its line ends as they are, edit after edit.
    sandbox.WriteFile("config.ini", "[A]\nx=1\r\r");
    ASSERT_TRUE(WriteIniString(file, "A", "z", "3"));
    ASSERT_TRUE(WriteIniString(file, "A", "w", "4"));
    // "x=1\r\r" comes back as "x=1\n". The trailing carriage returns are dropped, and the
    // line-feed style of the first line is used for every line, including the two added ones.
    EXPECT_EQ(ReadWholeFile(file).value(), "[A]\nx=1\nz=3\nw=4\n");
}

// A second name (hard link) of the file keeps its content only while the file was not replaced.
TEST_F(IniTest, AnEditThatChangesNothingLeavesTheFileInPlace)
{
    namespace fs = std::filesystem;
    // Each case pairs an edit with whether it must replace the file (true) or leave the same file
    // untouched (false).
    struct Case {
        const char* what;
        std::function<bool()> write;
        bool replaced;
    };
    const Case cases[] = {
        { "the same value", [&] { return WriteIniString(file, "Param", "x", "1"); }, false },
        { "the same values, the section in other letter case",
            [&] {
                // "y" is written empty and already reads "y=", and "PARAM" matches "[Param]", so
                // nothing changes and nothing is replaced.
                return WriteIniStrings(file, "PARAM", { { "x", "1" }, { "y", "" } });
            },
            false },
        { "deleting a missing key", [&] { return WriteIniString(file, "Param", "nope", std::nullopt); },
            false },
        { "deleting a missing section", [&] { return DeleteIniSection(file, "Nope"); }, false },
        { "a new value", [&] { return WriteIniString(file, "Param", "x", "2"); }, true },
        { "a new key",
            [&] {
                return WriteIniStrings(file, "Param", { { "x", "1" }, { "z", "3" } });
            },
            true },
        { "deleting a key", [&] { return WriteIniString(file, "Param", "y", std::nullopt); }, true },
    };
    // "before" is written anew for every case, so each edit starts from the same content.
    const std::string before = "; note\r\n[Param]\r\nx=1\r\ny=\r\n";
    const std::string link = sandbox.Path("link.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old link is removed first because create_hard_link fails when its target name
        // already exists.
        fs::remove(link);
        sandbox.WriteFile("config.ini", before);
        // The hard link is a second name for the same file. A replacement puts a new file under
        // config.ini, so the link count drops from 2 to 1 while the link keeps the old content.
        fs::create_hard_link(file, link);
        EXPECT_TRUE(c.write());
        EXPECT_EQ(fs::hard_link_count(file), c.replaced ? 1u : 2u);
        EXPECT_EQ(ReadWholeFile(file) != before, c.replaced);
        // The link always holds the old content, so no case rewrites the file in place: a change
        // comes only through a replacement.
        EXPECT_EQ(ReadWholeFile(link), before);
    }
    // A missing file is still made, even by an edit that adds nothing.
    fs::remove(file);
    // DeleteIniSection on a missing file still returns true and creates the file.
    EXPECT_TRUE(DeleteIniSection(file, "Param"));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(IniTest, MissingOrUnwritableFolderFailsQuietly)
{
    // A missing parent folder is not created. The write only returns false.
    EXPECT_FALSE(WriteIniString(sandbox.Path("no/such/dir/config.ini"), "Param", "k", "v"));
    EXPECT_FALSE(WriteIniString(testsupport::UnwritableFolder() + "/config.ini", "Param", "k", "v"));
    // An unreadable location reads as a missing file and gives the default.
    EXPECT_EQ(ReadIniString(testsupport::UnwritableFolder() + "/config.ini", "Param", "k", "d", 8), "d");
}

TEST_F(IniTest, AReadOnlyFileIsNeverReplaced)
{
    namespace fs = std::filesystem;
    using Write = std::function<bool()>;
    const std::pair<const char*, Write> writes[] = {
        { "one key", [&] { return WriteIniString(file, "error", "1", "new"); } },
        { "deleting a key", [&] { return WriteIniString(file, "error", "1", std::nullopt); } },
        { "several keys",
            [&] {
                return WriteIniStrings(file, "error", { { "1", "new" }, { "2", "x" } });
            } },
        { "a section", [&] { return DeleteIniSection(file, "error"); } },
    };
    const std::string before = "[error]\n1=old\n";
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        sandbox.WriteFile("config.ini", before);
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Renaming over a file needs write permission only on its folder, so the write must check
        // the file's own read-only mode itself. Every kind of edit is refused, and the content and
        // mode 0444 stay as they were.
        EXPECT_FALSE(write());
        EXPECT_EQ(ReadWholeFile(file), before);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));
        // Once owner write is added back, the same edit succeeds and changes the content.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_TRUE(write());
        EXPECT_NE(ReadWholeFile(file), before);
    }
}

TEST_F(IniTest, ConcurrentWritersLoseNoKeyAndLeaveNoTemporaryFile)
{
    std::vector<std::thread> threads;
    // Eight threads each write 20 distinct keys into one section of one file: 8 × 20 = 160 keys.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                WriteIniString(
                    file, "S", "k" + std::to_string(t) + "_" + std::to_string(i), std::to_string(i));
        });
    for (auto& thread : threads)
        thread.join();
    // All 160 keys are present, so no write replaced the file with content read before another
    // thread's write.
    EXPECT_EQ(ReadIniKeys(file, "S").size(), 160u);
    // No entry whose name contains ".tmp." may remain in the sandbox after all writers finish.
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.Root()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

TEST_F(IniTest, KeysAndValuesThatWouldBreakTheFileAreRefused)
{
    // Refused keys: empty, a leading blank, a '=' that would split the key, "[S]" that would read
    // as a section header, ";c" that would read as a comment, and any line break in key or value
    // that would add lines of its own.
    const std::pair<std::string, std::string> refused[] = {
        { "", "v" },
        { " k", "v" },
        { "a=b", "v" },
        { "[S]", "v" },
        { ";c", "v" },
        { "k\n[X]", "v" },
        { "k", "v\r\nz=1" },
    };
    for (const auto& [key, value] : refused)
        EXPECT_FALSE(WriteIniString(file, "S", key, value)) << key;
    // WriteIniStrings skips only the bad pair, writes the other two and still returns true.
    ASSERT_TRUE(WriteIniStrings(file, "S", { { "ok", "1" }, { "bad", "x\ny=2" }, { "ok2", "2" } }));
    EXPECT_EQ(ReadIniKeys(file, "S"), (std::vector<std::string> { "ok", "ok2" }));
    // The "y=2" hidden in the refused value created no key, and no other section was created.
    EXPECT_EQ(ReadIniSectionNames(file), (std::vector<std::string> { "S" }));
}
