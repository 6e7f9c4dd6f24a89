// The file area's top band texts and what the checked rows hand to the download location dialog.
#include "clouddisk/CloudFileList.h"
#include "clouddisk/DownloadSelection.h"
#include "clouddisk/FileAreaTexts.h"

#include <gtest/gtest.h>

using namespace clouddisk;

namespace {

// Only the id, name and size are set; every other field keeps its default.
CYPFile File(const std::string& id, const std::string& name, std::int64_t size)
{
    CYPFile file;
    file.fileId = id;
    file.fileName = name;
    file.size = size;
    return file;
}

// Sizes use 1024-based units: 1536 is 1.5KB, 3145728 is 3MB, 5368709120 is 5GB. Empty or
// non-numeric text counts as 0 and shows as "0B".
TEST(FileAreaTextsTest, AccountAndSpace)
{
    EXPECT_EQ(AccountText("13800138000"), "账　　号：13800138000");
    const struct {
        const char* used;
        const char* granted;
        const char* text;
    } cases[] = {
        { "0", "1073741824", "空间使用量：0B / 1GB" },
        { "1536", "1073741824", "空间使用量：1.5KB / 1GB" },
        { "3145728", "5368709120", "空间使用量：3MB / 5GB" },
        { "", "0", "空间使用量：0B / 0B" },
        { "abc", "x", "空间使用量：0B / 0B" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpaceText(c.used, c.granted), c.text);
}

// The result follows the order of the checked ids, not the list order, and skips ids the list
// lacks (99). Each id is followed by a comma, names are joined by '/', and sizes add up:
// 1024+2048=3072 and 10+1024=1034.
TEST(DownloadSelectionTest, CheckedRowsInOrder)
{
    CloudFileList files;
    files.Add(File("12", "a.txt", 1024));
    files.Add(File("15", "b.txt", 2048));
    files.Add(File("16", "空.txt", 0));
    files.Add(File("20", "报表.pdf", 10));

    const DownloadSelection two = SelectDownloads({ "12", "15" }, files);
    EXPECT_EQ(two.idList, "12,15,");
    EXPECT_EQ(two.names, "a.txt/b.txt");
    EXPECT_EQ(two.total, 3072);
    EXPECT_EQ(two.TotalText(), "3072");

    const DownloadSelection reordered = SelectDownloads({ "20", "99", "12" }, files);
    EXPECT_EQ(reordered.idList, "20,12,");
    EXPECT_EQ(reordered.names, "报表.pdf/a.txt");
    EXPECT_EQ(reordered.total, 1034);

    // Nothing checked, or only empty files: a total of 0, which the file area refuses.
    EXPECT_EQ(SelectDownloads({}, files).total, 0);
    // A zero-size file still appears in the names but adds nothing to the total.
    const DownloadSelection empty = SelectDownloads({ "16" }, files);
    EXPECT_EQ(empty.total, 0);
    EXPECT_EQ(empty.names, "空.txt");
}

} // namespace
