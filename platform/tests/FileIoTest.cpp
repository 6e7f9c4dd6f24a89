// Whole-file reads, bounded no-follow reads, atomic and secret replacement, appends.
#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace platform;
namespace fs = std::filesystem;

// Each test gets a fresh sandbox from the fixture.
class FileIoTest : public ::testing::Test {
protected:
    testsupport::Sandbox sandbox;
};

TEST_F(FileIoTest, ReplaceKeepsModeOfAnExistingFileAndSecretFilesAre0600)
{
    const std::string plain = sandbox.Path("plain");
    // The mode argument applies only when the file is created: an existing 0640 file keeps 0640
    // when replaced with 0600.
    ASSERT_TRUE(ReplaceFileAtomically(plain, "one", 0640));
    EXPECT_EQ(fs::status(plain).permissions() & fs::perms::all, fs::perms(0640));
    ASSERT_TRUE(ReplaceFileAtomically(plain, "two", 0600));
    EXPECT_EQ(fs::status(plain).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(ReadWholeFile(plain), "two");

    const std::string secret = sandbox.Path("secret");
    ASSERT_TRUE(ReplaceFileAtomically(secret, "old", 0644));
    // ReplaceSecretFile forces 0600 even over an existing 0644 file.
    ASSERT_TRUE(ReplaceSecretFile(secret, "new"));
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(ReadWholeFile(secret), "new");
}

TEST_F(FileIoTest, SecretReplacementNeverWritesThroughALink)
{
    const std::string target = sandbox.Path("target");
    ASSERT_TRUE(ReplaceFileAtomically(target, "untouched"));
    const std::string link = sandbox.Path("link");
    fs::create_symlink(target, link);
    // ReadFileNoFollow refuses to read through a link.
    EXPECT_EQ(ReadFileNoFollow(link, 100), std::nullopt);
    // The link itself is replaced by a regular file holding the secret, and the file it pointed to
    // is left alone.
    ASSERT_TRUE(ReplaceSecretFile(link, "secret"));
    EXPECT_EQ(ReadWholeFile(target), "untouched");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileNoFollow(link, 100), "secret");
}

TEST_F(FileIoTest, BoundedReadsAndAppends)
{
    const std::string file = sandbox.Path("data");
    ASSERT_TRUE(AppendToFile(file, "abc"));
    ASSERT_TRUE(AppendToFile(file, "def"));
    EXPECT_EQ(ReadWholeFile(file), "abcdef");
    // The limit cuts the read, so 4 gives the first four bytes and 0 gives an empty string rather
    // than nothing; a folder gives nullopt.
    EXPECT_EQ(ReadFileNoFollow(file, 4), "abcd");
    EXPECT_EQ(ReadFileNoFollow(file, 0), "");
    EXPECT_EQ(ReadFileNoFollow(sandbox.Root(), 10), std::nullopt);
    EXPECT_EQ(ReadWholeFile(sandbox.Path("missing")), std::nullopt);
    // Appending fails when the parent folder is missing, when the target is a folder, and when it
    // is a link, in which case nothing is written through it.
    EXPECT_FALSE(AppendToFile(sandbox.Path("no/dir/file"), "x"));
    EXPECT_FALSE(AppendToFile(sandbox.Root(), "x")) << "not a regular file";
    const std::string link = sandbox.Path("link");
    fs::create_symlink(file, link);
    EXPECT_FALSE(AppendToFile(link, "ghi"));
    EXPECT_EQ(ReadWholeFile(file), "abcdef");
}

TEST_F(FileIoTest, AppendsToWritableFilesOnly)
{
    // Writing a placeholder creates the folder, because mkfifo needs its parent folder to exist.
    sandbox.WriteFile("fifo-folder/.keep", "");
    const std::string fifo = sandbox.Path("fifo-folder/fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    sandbox.WriteFile("target", "untouched");
    fs::create_symlink(sandbox.Path("target"), sandbox.Path("link"));
    struct Case {
        const char* name;
        // When existing is null, the file is not written and mode is not applied.
        const char* existing; // content written first, none when null
        fs::perms mode;
        AppendResult result;
        // When after is null, the path must not be a regular file afterwards.
        const char* after; // the content afterwards, none when null
    };
    // The mode bits decide writability even for root; a missing file, a link and a FIFO are never
    // written and never created as regular files.
    const Case cases[] = {
        { "log", "old\n", fs::perms(0640), AppendResult::APPENDED, "old\nnew\n" },
        { "missing", nullptr, fs::perms::none, AppendResult::NOT_WRITTEN, nullptr },
        // By its mode bits, as for any other user, even when run by root.
        { "readonly", "old\n", fs::perms(0440), AppendResult::NOT_WRITTEN, "old\n" },
        { "link", nullptr, fs::perms::none, AppendResult::NOT_WRITTEN, nullptr },
        { "fifo-folder/fifo", nullptr, fs::perms::none, AppendResult::NOT_WRITTEN, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = sandbox.Path(c.name);
        if (c.existing != nullptr) {
            sandbox.WriteFile(c.name, c.existing);
            fs::permissions(path, c.mode);
        }
        // On APPENDED the call stores the file's new size here, which is checked against
        // file_size.
        std::uint64_t size = 0;
        EXPECT_EQ(AppendToWritableFile(path, "new\n", &size), c.result);
        if (c.after != nullptr) {
            EXPECT_EQ(ReadWholeFile(path), c.after);
        } else {
            // symlink_status does not follow the link, so the "link" case is judged as the link
            // itself.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "never created";
        }
        if (c.result == AppendResult::APPENDED) {
            EXPECT_EQ(size, fs::file_size(path));
        }
    }
    // The link case must not have written through to the target.
    EXPECT_EQ(ReadWholeFile(sandbox.Path("target")), "untouched");
}
