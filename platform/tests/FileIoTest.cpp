// Whole-file reads, bounded no-follow reads, atomic and secret replacement, appends.
#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
protected:
    testsupport::Sandbox sandbox;
};

TEST_F(FileIoTest, ReplaceKeepsModeOfAnExistingFileAndSecretFilesAre0600)
{
    const std::string plain = sandbox.Path("plain");
    ASSERT_TRUE(ReplaceFileAtomically(plain, "one", 0640));
    EXPECT_EQ(fs::status(plain).permissions() & fs::perms::all, fs::perms(0640));
    ASSERT_TRUE(ReplaceFileAtomically(plain, "two", 0600));
    EXPECT_EQ(fs::status(plain).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(ReadWholeFile(plain), "two");

    const std::string secret = sandbox.Path("secret");
    ASSERT_TRUE(ReplaceFileAtomically(secret, "old", 0644));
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
    EXPECT_EQ(ReadFileNoFollow(link, 100), std::nullopt);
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
    EXPECT_EQ(ReadFileNoFollow(file, 4), "abcd");
    EXPECT_EQ(ReadFileNoFollow(file, 0), "");
    EXPECT_EQ(ReadFileNoFollow(sandbox.Root(), 10), std::nullopt);
    EXPECT_EQ(ReadWholeFile(sandbox.Path("missing")), std::nullopt);
    EXPECT_FALSE(AppendToFile(sandbox.Path("no/dir/file"), "x"));
    EXPECT_FALSE(AppendToFile(sandbox.Root(), "x")) << "not a regular file";
    const std::string link = sandbox.Path("link");
    fs::create_symlink(file, link);
    EXPECT_FALSE(AppendToFile(link, "ghi"));
    EXPECT_EQ(ReadWholeFile(file), "abcdef");
}
