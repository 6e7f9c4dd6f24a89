// The certificate backup to the disk: one archive per certificate folder not yet on the disk, made in a
// folder only this user can enter.
#include "clouddisk/CertCloudBackup.h"
#include "certs/tests/TestCerts.h"
#include "clouddisk/CloudFileList.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace clouddisk;
namespace fs = std::filesystem;

namespace {

// SetUp writes certificate sets only for kA and kB; kKeyOnly has none under the root.
constexpr const char* kA = "91350100MA8T2K4X1Q";
constexpr const char* kB = "91350200MA2Y7H3N5E";
constexpr const char* kKeyOnly = "91350500MA31W8L6XR";

class CertCloudBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* taxId : { kA, kB }) {
            certs::test::CertSpec spec;
            spec.taxId = taxId;
            certs::test::WriteCertSet(platform::JoinPath(root, taxId), certs::test::MakeCertDer(spec));
        }
    }

    // Each backup counts its notices and records every path and name handed to the add callback,
    // answering with addResult.
    CertCloudBackup Backup(const std::string& tempDir)
    {
        return CertCloudBackup(
            root, tempDir, [this] { ++notices; },
            [this](const std::string& path, const std::string& name) {
                added.emplace_back(path, name);
                return addResult;
            });
    }

    platform::testsupport::Sandbox sandbox;
    std::string root = sandbox.MakeDir("certs");
    std::string temp = sandbox.MakeDir("tmp");
    CloudFileList files;
    int notices = 0;
    // The add callback's answer: 1 by default, -1 in the refusal test.
    std::int64_t addResult = 1;
    std::vector<std::pair<std::string, std::string>> added;
};

TEST_F(CertCloudBackupTest, OnlyCertificatesMissingFromTheDisk)
{
    CYPFile onDisk;
    onDisk.fileId = "1";
    onDisk.fileName = std::string(kA) + ".zip";
    files.Add(onDisk);
    // kA is already on the disk and kKeyOnly has no folder, so only kB is archived and queued,
    // with one notice.
    const std::vector<std::string> queued = Backup(temp).Run({ kA, kKeyOnly, kB }, files);
    EXPECT_EQ(queued, std::vector<std::string> { std::string(kB) + ".zip" });
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(added.size(), 1u);
    // The archive folder sits directly under the temp folder given to the backup.
    const std::string folder = platform::JoinPath(temp, "velmora-certbackup");
    EXPECT_EQ(added[0].first, platform::JoinPath(folder, std::string(kB) + ".zip"));
    EXPECT_EQ(added[0].second, std::string(kB) + ".zip");
    // The archive folder allows its owner everything and others nothing.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    std::vector<std::string> names;
    // Entries are named tax id, slash, file name, and each must match the file of that name under
    // the root.
    for (const auto& [name, content] : certs::test::ReadZip(added[0].first)) {
        names.push_back(name);
        EXPECT_EQ(content, platform::ReadWholeFile(platform::JoinPath(root, name)).value_or("?")) << name;
    }
    std::sort(names.begin(), names.end());
    const std::string b(kB);
    EXPECT_EQ(names,
        (std::vector<std::string> {
            b + "/EncCert.cer", b + "/EncPriKey.key", b + "/SignCert.cer", b + "/SignPriKey.key" }));
}

TEST_F(CertCloudBackupTest, NothingToBackUpAsksNothing)
{
    for (const char* taxId : { kA, kB }) {
        CYPFile onDisk;
        onDisk.fileName = std::string(taxId) + ".zip";
        files.Add(onDisk);
    }
    // With both archives already on the disk, or no tax ids at all, nothing is queued and no
    // notice shows.
    EXPECT_TRUE(Backup(temp).Run({ kA, kB, kKeyOnly }, files).empty());
    EXPECT_TRUE(Backup(temp).Run({}, files).empty());
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(added.empty());
}

TEST_F(CertCloudBackupTest, ARefusedUploadIsNotCountedAsQueued)
{
    addResult = -1;
    // Refused adds are still attempted for both folders and the notice still shows once, but
    // neither name counts as queued.
    EXPECT_TRUE(Backup(temp).Run({ kA, kB }, files).empty());
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(notices, 1);
}

// A temporary folder that cannot hold a private folder leaves the archives in the certificate root.
TEST_F(CertCloudBackupTest, ArchivesStayPrivate)
{
    const std::string elsewhere = sandbox.MakeDir("elsewhere");
    const std::string blockedByFile = sandbox.MakeDir("t1");
    // A plain file, a link to another folder, a missing temp folder and an empty path each fall
    // back to the root; an existing folder open to all is reused.
    sandbox.WriteFile("t1/velmora-certbackup", "not a folder");
    const std::string blockedByLink = sandbox.MakeDir("t2");
    fs::create_directory_symlink(elsewhere, platform::JoinPath(blockedByLink, "velmora-certbackup"));
    const std::string reused = sandbox.MakeDir("t3");
    fs::create_directory(platform::JoinPath(reused, "velmora-certbackup"));
    fs::permissions(platform::JoinPath(reused, "velmora-certbackup"), fs::perms::all);
    const std::pair<std::string, std::string> cases[] = {
        { blockedByFile, root },
        { blockedByLink, root },
        { sandbox.Path("no/such/tmp"), root },
        { "", root },
        { reused, platform::JoinPath(reused, "velmora-certbackup") },
    };
    for (const auto& [tempDir, folder] : cases) {
        SCOPED_TRACE(tempDir);
        EXPECT_EQ(Backup(tempDir).ArchiveFolder(), folder);
    }
    // Reusing that folder narrows its permissions to the owner.
    EXPECT_EQ(fs::status(platform::JoinPath(reused, "velmora-certbackup")).permissions() & fs::perms::all,
        fs::perms::owner_all);
    added.clear();
    Backup(blockedByLink).Run({ kA }, files);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, platform::JoinPath(root, std::string(kA) + ".zip"));
    // Nothing was written through the link.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

} // namespace
