// Files held open: private folders, exclusive creation, reads through the descriptor, and starting exactly
// the file that was opened, or passing it to another program.
#include "SystemTestSupport.h"

#include "platform/FileIo.h"
#include "platform/OpenFile.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using namespace platform;
using namespace systemtest;
namespace fs = std::filesystem;

namespace {

// Written creates the file with mode 0700 so it can be started as a program. On failure it records
// a test failure and returns an empty OpenFile.
class OpenFileTest : public ::testing::Test {
protected:
    // A file created new in `folder`, holding `content`, closed for writing.
    static OpenFile Written(const std::string& path, const std::string& content)
    {
        std::optional<OpenFile> file = OpenFile::CreateNew(path, 0700);
        EXPECT_TRUE(file.has_value()) << path;
        if (!file)
            return {};
        EXPECT_TRUE(file->Write(content));
        EXPECT_TRUE(file->FinishWriting());
        return std::move(*file);
    }

    testsupport::Sandbox m_sandbox;
};

TEST_F(OpenFileTest, PrivateFoldersAreFreshOwnerOnlyAndRemovedWithoutFollowingLinks)
{
    const std::string outside = m_sandbox.Path("outside");
    ASSERT_TRUE(ReplaceFileAtomically(outside, "keep"));
    std::string first;
    {
        std::optional<PrivateFolder> folder = PrivateFolder::Create(m_sandbox.Root(), "setup-");
        std::optional<PrivateFolder> other = PrivateFolder::Create(m_sandbox.Root(), "setup-");
        ASSERT_TRUE(folder && other);
        first = folder->Path();
        // Two folders made with the same prefix get different paths, each starting with the prefix
        // and each with owner-only mode.
        EXPECT_NE(first, other->Path());
        EXPECT_EQ(BaseName(first).substr(0, 6), "setup-");
        EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
        fs::create_symlink(outside, JoinPath(first, "link"));
        ASSERT_TRUE(ReplaceFileAtomically(JoinPath(first, "file"), "x"));
    }
    EXPECT_FALSE(fs::exists(first));
    // The folder was removed when its PrivateFolder went out of scope. "outside" still reads
    // "keep", so the removal deleted the link itself and did not follow it.
    EXPECT_EQ(ReadWholeFile(outside), "keep");
    // Create fails when the parent folder is missing.
    EXPECT_FALSE(PrivateFolder::Create(m_sandbox.Path("missing"), "setup-").has_value());
}

TEST_F(OpenFileTest, CreationIsExclusiveAndNeverThroughALink)
{
    const std::string planted = m_sandbox.Path("planted");
    ASSERT_TRUE(ReplaceFileAtomically(planted, "mine"));
    const std::string link = m_sandbox.Path("link");
    fs::create_symlink(m_sandbox.Path("target"), link);
    EXPECT_FALSE(OpenFile::CreateNew(planted, 0600).has_value());
    EXPECT_FALSE(OpenFile::CreateNew(link, 0600).has_value());
    EXPECT_EQ(ReadWholeFile(planted), "mine");
    // CreateNew refuses an existing file and a link, even a link whose target does not exist, and
    // it creates no target through the link.
    EXPECT_FALSE(fs::exists(m_sandbox.Path("target")));

    std::optional<OpenFile> file = OpenFile::CreateNew(m_sandbox.Path("new"), 0600);
    ASSERT_TRUE(file);
    EXPECT_EQ(fs::status(m_sandbox.Path("new")).permissions() & fs::perms::all, fs::perms(0600));
    ASSERT_TRUE(file->Write("first try"));
    ASSERT_TRUE(file->Truncate());
    ASSERT_TRUE(file->Write("second"));
    EXPECT_EQ(file->ReadAll(100), "second");
    // Truncate discarded "first try", so only "second" remains. ReadAll returns at most its limit,
    // here 3 bytes.
    EXPECT_EQ(file->ReadAll(3), "sec");
    // Reads follow the descriptor, not the name.
    ASSERT_TRUE(ReplaceFileAtomically(m_sandbox.Path("new"), "replaced"));
    EXPECT_EQ(file->ReadAll(100), "second");
    ASSERT_TRUE(file->FinishWriting());
    // After FinishWriting, writes are refused while reads through the descriptor still work.
    EXPECT_FALSE(file->Write("more")) << "read-only once writing has ended";
    EXPECT_EQ(file->ReadAll(100), "second");
}

TEST_F(OpenFileTest, StartsTheOpenedFileEvenAfterItsNameWasReplaced)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> arguments;
        int exitCode;
    };
    const std::string report = m_sandbox.Path("report");
    const Case cases[] = {
        { "program", ReadWholeFile(HelperPath()).value_or(""), { "exit", "7" }, 7 },
        { "script", "#!/bin/sh\necho \"original $*\" > '" + report + "'\nexit 3\n", { "/S" }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_sandbox.Path(c.name);
        OpenFile file = Written(path, c.content);
        WriteScript(path + ".other", "echo swapped > '" + report + "'\nexit 9\n");
        // Another script is renamed over the path. It would exit 9 and write "swapped", so the
        // exit codes 7 and 3 show the opened file ran.
        fs::rename(path + ".other", path);
        ChildProcess child;
        ASSERT_TRUE(child.StartOpenFile(file, c.name, c.arguments)) << child.StartError();
        EXPECT_EQ(child.Wait(), c.exitCode);
    }
    // The report holds only the script's line with its argument, so nothing started the swapped
    // file.
    EXPECT_EQ(ReadWholeFile(report), "original /S\n");
}

TEST_F(OpenFileTest, AFileStillOpenForWritingOrNotAProgramDoesNotStart)
{
    std::optional<OpenFile> writing = OpenFile::CreateNew(m_sandbox.Path("writing"), 0700);
    ASSERT_TRUE(writing);
    ASSERT_TRUE(writing->Write(ReadWholeFile(HelperPath()).value_or("")));
    ChildProcess child;
    EXPECT_FALSE(child.StartOpenFile(*writing, "writing", { "exit", "0" }));
    // The kernel refuses to start a file that is still open for writing, and StartError keeps that
    // errno, ETXTBSY.
    EXPECT_EQ(child.StartError(), ETXTBSY);

    OpenFile text = Written(m_sandbox.Path("text"), "no program here");
    EXPECT_FALSE(child.StartOpenFile(text, "text", {}));
    // A text file with no "#!" line gives ENOEXEC. An empty OpenFile does not start either, and
    // the child is never marked as started.
    EXPECT_EQ(child.StartError(), ENOEXEC);
    EXPECT_FALSE(child.StartOpenFile(OpenFile(), "none", {}));
    EXPECT_FALSE(child.IsStarted());
}

TEST_F(OpenFileTest, APassedFileIsOpenInTheStartedProgram)
{
    OpenFile package = Written(m_sandbox.Path("package"), "package bytes");
    // The name is removed, so cp can reach the content only through the passed descriptor named by
    // PassedPath.
    fs::remove(m_sandbox.Path("package"));
    const std::string copy = m_sandbox.Path("copy");
    ChildProcess reader;
    ProcessStreams streams;
    streams.passedFile = &package;
    ASSERT_TRUE(reader.StartTool("cp", { package.PassedPath(), copy }, streams));
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_EQ(ReadWholeFile(copy), "package bytes");

    // Without passing it, the started program does not have it.
    ChildProcess without;
    ProcessStreams quiet;
    quiet.errorFile = m_sandbox.Path("cp.err");
    ASSERT_TRUE(without.StartTool("cp", { package.PassedPath(), m_sandbox.Path("not") }, quiet));
    // Without passedFile, cp cannot open that path and exits non-zero. Its error output goes to
    // cp.err.
    EXPECT_NE(without.Wait(), 0);
}

} // namespace
