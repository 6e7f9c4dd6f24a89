// Folder listings by descriptor: types with and without the listing's help, order, links, refusals, devices.
#include "platform/DirectoryLister.h"
#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;
using Type = DirectoryLister::Type;

namespace {

// Drains the lister, keeping its order, until Next returns nothing.
std::vector<std::string> Names(DirectoryLister& lister)
{
    std::vector<std::string> names;
    while (std::optional<DirectoryLister::Entry> entry = lister.Next())
        names.emplace_back(entry->name);
    return names;
}

// Returns 0 when stat fails; otherwise it gives the device that Device() is compared against.
std::uint64_t DeviceOf(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_dev) : 0;
}

} // namespace

class DirectoryListerTest : public ::testing::Test {
protected:
    // TreatTypesAsUnknown is a global switch, so it is reset after each test to keep later tests
    // on the listing's own types.
    void TearDown() override { DirectoryLister::TreatTypesAsUnknown(false); }

    testsupport::Sandbox sandbox;
    // Members are initialized in declaration order, so sandbox exists before MakeDir is called on
    // it.
    std::string folder = sandbox.MakeDir("listed");
};

TEST_F(DirectoryListerTest, TypesFromTheListingOrLookedUpWhenUnknown)
{
    sandbox.WriteFile("listed/plain.txt", "x");
    sandbox.WriteFile("listed/.hidden", "x");
    sandbox.MakeDir("listed/sub");
    // Links are reported as LINK whatever they point to, a missing target included: the type is
    // that of the entry itself.
    fs::create_symlink(folder + "/plain.txt", folder + "/file-link");
    fs::create_directory_symlink(folder + "/sub", folder + "/folder-link");
    fs::create_symlink(folder + "/missing", folder + "/dangling");
    ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
    const std::map<std::string, Type> expected = {
        { "plain.txt", Type::FILE },
        { ".hidden", Type::FILE },
        { "sub", Type::DIRECTORY },
        { "file-link", Type::LINK },
        { "folder-link", Type::LINK },
        { "dangling", Type::LINK },
        { "fifo", Type::OTHER },
    };
    // The second pass forces the types to be looked up and must produce the very same map.
    for (const bool unknown : { false, true }) {
        SCOPED_TRACE(unknown ? "types looked up" : "types from the listing");
        DirectoryLister::TreatTypesAsUnknown(unknown);
        std::optional<DirectoryLister> lister = DirectoryLister::Open(folder);
        ASSERT_TRUE(lister);
        std::map<std::string, Type> listed;
        while (std::optional<DirectoryLister::Entry> entry = lister->Next())
            EXPECT_TRUE(listed.emplace(std::string(entry->name), entry->type).second) << entry->name;
        EXPECT_EQ(listed, expected) << "each entry once, without . and ..";
        // Once the end is reached, Next keeps returning nothing.
        EXPECT_FALSE(lister->Next()) << "stays at its end";
    }
}

TEST_F(DirectoryListerTest, ManyEntriesComeInTheFileSystemsOrder)
{
    // Long names, so that the listing takes several reads.
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(AppendToFile(folder + "/" + std::string(100, 'n') + std::to_string(i), ""));
    std::vector<std::string> order;
    // std::filesystem reads the same folder, so an equal result shows the lister passes entries
    // through in the file system's order without sorting.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        order.push_back(entry.path().filename().string());
    std::optional<DirectoryLister> lister = DirectoryLister::Open(folder);
    ASSERT_TRUE(lister);
    EXPECT_EQ(Names(*lister), order);
}

// OpenChild opens only a real subfolder named directly; links, files, missing names, names with a
// separator and the empty name are all refused.
TEST_F(DirectoryListerTest, ChildrenOpenOnlyAsRealFoldersAndNeverThroughALink)
{
    sandbox.WriteFile("listed/sub/inner.txt", "x");
    sandbox.WriteFile("listed/plain.txt", "x");
    fs::create_directory_symlink(folder + "/sub", folder + "/folder-link");
    std::optional<DirectoryLister> lister = DirectoryLister::Open(folder);
    ASSERT_TRUE(lister);
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        { "sub", true },
        { "folder-link", false },
        { "plain.txt", false },
        { "missing", false },
        { "sub/..", false },
        { "", false },
    };
    for (const Case& c : cases) {
        std::optional<DirectoryLister> child = lister->OpenChild(c.name);
        EXPECT_EQ(child.has_value(), c.opens) << c.name;
        if (child) {
            EXPECT_EQ(Names(*child), std::vector<std::string> { "inner.txt" });
        }
    }
}

TEST_F(DirectoryListerTest, FoldersThatCannotBeListedAreRefused)
{
    sandbox.WriteFile("listed/plain.txt", "x");
    EXPECT_FALSE(DirectoryLister::Open(folder + "/plain.txt"));
    EXPECT_FALSE(DirectoryLister::Open(folder + "/missing"));
    const std::string closed = sandbox.MakeDir("listed/closed");
    // With no permission bits, only a process that ignores them can open the folder, so both
    // expectations depend on the effective user ID.
    fs::permissions(closed, fs::perms::none);
    std::optional<DirectoryLister> lister = DirectoryLister::Open(folder);
    ASSERT_TRUE(lister);
    // Root reads it all the same.
    EXPECT_EQ(lister->OpenChild("closed").has_value(), ::geteuid() == 0);
    EXPECT_EQ(DirectoryLister::Open(closed).has_value(), ::geteuid() == 0);
    // Owner rights are restored so the sandbox can remove the folder afterwards.
    fs::permissions(closed, fs::perms::owner_all);
}

TEST_F(DirectoryListerTest, EachFolderKnowsItsFileSystem)
{
    sandbox.MakeDir("listed/sub");
    std::optional<DirectoryLister> lister = DirectoryLister::Open(folder);
    ASSERT_TRUE(lister);
    std::optional<DirectoryLister> child = lister->OpenChild("sub");
    ASSERT_TRUE(child);
    // Device() matches stat's st_dev, a child on the same file system shares it, and /proc, a
    // separate file system, differs.
    EXPECT_EQ(lister->Device(), DeviceOf(folder));
    EXPECT_EQ(child->Device(), lister->Device());
    std::optional<DirectoryLister> proc = DirectoryLister::Open("/proc");
    ASSERT_TRUE(proc);
    EXPECT_EQ(proc->Device(), DeviceOf("/proc"));
    EXPECT_NE(proc->Device(), lister->Device()) << "another file system";
}
