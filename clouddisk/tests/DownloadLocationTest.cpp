// The remembered download folder in config.ini, the free space line, the cut names and the id list.
#include "clouddisk/DownloadLocation.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/SystemProbe.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

using namespace clouddisk;

namespace {

// Members initialize in declaration order, so `sandbox` must come before `config` (built from its
// path) and `location` (built from `config`). Each test gets a fresh sandbox.
class DownloadLocationTest : public ::testing::Test {
protected:
    platform::testsupport::Sandbox sandbox;
    std::string config = sandbox.Path("program/config.ini");
    DownloadLocation location { config };

    // The "program" folder must exist for the ini writes to succeed. A config whose folder is
    // missing makes `Remember` fail, as `RememberOnAndOff` shows.
    void SetUp() override { sandbox.MakeDir("program"); }
};

TEST_F(DownloadLocationTest, StoredFolderOrTheBuiltInOne)
{
    // The fallback folder is the sandbox's home Downloads path with "/CADownloads" appended. It is
    // used whenever nothing usable is stored.
    const std::string builtin = sandbox.Path("home/Downloads") + "/CADownloads";
    // Only the exact text "Error" counts as "not remembered". Lowercase "error" is taken as a
    // folder name, and non-ASCII paths come back unchanged.
    const struct {
        std::optional<std::string> stored; // none: no [YPParam] at all
        std::string folder;
        bool remembered;
    } cases[] = {
        { std::nullopt, builtin, false },
        { std::string("Error"), builtin, false },
        { std::string("error"), "error", true },
        { sandbox.Path("mine"), sandbox.Path("mine"), true },
        { std::string("/data/下载"), "/data/下载", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Clearing the section each round stops one case's value from leaking into the next. The
        // `nullopt` case depends on this.
        platform::DeleteIniSection(config, "YPParam");
        if (c.stored) {
            ASSERT_TRUE(platform::WriteIniString(config, "YPParam", "defaultPath", *c.stored));
        }
        // The flag starts as the opposite of the expected value, so the check below proves
        // `DefaultFolder` set it rather than leaving it alone.
        bool remembered = !c.remembered;
        EXPECT_EQ(location.DefaultFolder(remembered), c.folder);
        EXPECT_EQ(remembered, c.remembered);
    }
}

TEST_F(DownloadLocationTest, RememberOnAndOff)
{
    ASSERT_TRUE(location.Remember(sandbox.Path("chosen"), true));
    EXPECT_EQ(platform::ReadIniValue(config, "YPParam", "defaultPath"), sandbox.Path("chosen"));
    bool remembered = false;
    EXPECT_EQ(location.DefaultFolder(remembered), sandbox.Path("chosen"));
    EXPECT_TRUE(remembered);

    // Turning remembering off still succeeds, but it stores the "Error" marker. `DefaultFolder`
    // then reports that marker as not remembered.
    ASSERT_TRUE(location.Remember(sandbox.Path("chosen"), false));
    EXPECT_EQ(platform::ReadIniValue(config, "YPParam", "defaultPath"), "Error");
    location.DefaultFolder(remembered);
    EXPECT_FALSE(remembered);

    // The folder of this config does not exist, so the write cannot happen and `Remember` reports
    // failure.
    DownloadLocation nowhere(sandbox.Path("missing/config.ini"));
    EXPECT_FALSE(nowhere.Remember(sandbox.Path("chosen"), true));
}

TEST_F(DownloadLocationTest, FreeSpaceOfTheFolderFileSystem)
{
    const std::optional<std::string> text = FreeSpaceText(sandbox.MakeDir("dl"));
    ASSERT_TRUE(text.has_value());
    const std::string mount = platform::MountPointOf(sandbox.Path("dl")).value();
    // `rfind` from position 0 returning 0 is a starts-with check: the text must begin with the
    // mount point and then "盘可用空间".
    EXPECT_EQ(text->rfind(mount + "盘可用空间", 0), 0u) << *text;
    EXPECT_EQ(text->substr(text->size() - 3), " GB");
    EXPECT_EQ(FreeSpaceText(sandbox.Path("no/such/folder")), std::nullopt);
}

// A string of up to 70 bytes is shown as is. A longer one keeps at most 70 bytes, never splitting
// a UTF-8 character, and then gets "..." appended, so the result can be 73 bytes.
TEST(ShownNamesTest, CutAtSeventyBytesOnACharacterBoundary)
{
    const std::string a68(68, 'a');
    const std::string a70(70, 'a');
    const struct {
        std::string names;
        std::string shown;
    } cases[] = {
        { "a.txt/b.txt/c.pdf", "a.txt/b.txt/c.pdf" },
        { a70, a70 },
        { a70 + "b", a70 + "..." },
        // 71 bytes: a cut at 70 would split the last character, which is left out whole.
        { a68 + "中", a68 + "..." },
        { std::string(69, 'a') + "中", std::string(69, 'a') + "..." },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownNames(c.names), c.shown) << c.names;
}

// An id counts only when a comma follows it. "12" alone gives nothing, "12,15" drops the
// unterminated 15, and ",," yields an empty id.
TEST(SplitIdListTest, EveryIdEndsWithAComma)
{
    const struct {
        const char* list;
        std::vector<std::string> ids;
    } cases[] = {
        { "12,15,", { "12", "15" } },
        { "7,", { "7" } },
        { "", {} },
        { "12", {} },
        { "12,15", { "12" } },
        { "7,,8,", { "7", "", "8" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitIdList(c.list), c.ids) << c.list;
}

} // namespace
