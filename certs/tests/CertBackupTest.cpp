// The backup archive of file certificates.
#include "certs/CertBackup.h"
#include "TestCerts.h"

#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace certs {
namespace {

TEST(CertBackupTest, EntriesAreTaxNumberSlashFile)
{
    // Entries must be "<tax number>/<path inside its folder>", subfolders included.
    platform::testsupport::Sandbox sandbox;
    const std::string root = sandbox.MakeDir("appdata");
    sandbox.WriteFile("appdata/A1/EncCert.cer", "enc-a");
    sandbox.WriteFile("appdata/A1/SignPriKey.key", "key-a");
    sandbox.WriteFile("appdata/A1/sub/note.txt", "note");
    sandbox.WriteFile("appdata/B2/EncCert.cer", "enc-b");
    // C3 exists under the root but is not asked for, so it must not appear in the archive.
    sandbox.WriteFile("appdata/C3/EncCert.cer", "not backed up");
    sandbox.WriteFile("outside/secret.txt", "outside");
    // A link inside A1 that points outside the root; link.txt is absent from the expected entries.
    std::filesystem::create_symlink(sandbox.Path("outside/secret.txt"), sandbox.Path("appdata/A1/link.txt"));

    // A non-ASCII archive name.
    const std::string zip = sandbox.Path("企业证书.zip");
    ASSERT_EQ(BackupCerts(zip, root, { "A1", "B2" }), 0);
    auto entries = test::ReadZip(zip);
    // Sorted, because the order of entries in the archive is not checked.
    std::sort(entries.begin(), entries.end());
    const std::vector<std::pair<std::string, std::string>> expected {
        { "A1/EncCert.cer", "enc-a" },
        { "A1/SignPriKey.key", "key-a" },
        { "A1/sub/note.txt", "note" },
        { "B2/EncCert.cer", "enc-b" },
    };
    EXPECT_EQ(entries, expected) << "links are not followed, other folders not included";
}

TEST(CertBackupTest, Codes)
{
    platform::testsupport::Sandbox sandbox;
    const std::string root = sandbox.MakeDir("appdata");
    // An empty archive path gives -1.
    EXPECT_EQ(BackupCerts("", root, { "A1" }), -1);
    // An empty tax number list gives -2.
    EXPECT_EQ(BackupCerts(sandbox.Path("b.zip"), root, {}), -2);
    // A folder that does not exist in the archive path gives -3.
    EXPECT_EQ(BackupCerts(sandbox.Path("missing/b.zip"), root, { "A1" }), -3);
}

} // namespace
} // namespace certs
