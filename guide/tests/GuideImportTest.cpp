// The guide's import of checked rows: 3000-byte reads, 4096-byte encodings, no oldcert copy, no stop.
#include "guide/GuideImport.h"

#include "certs/CertCoding.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/tests/FakeControl.h"
#include "certs/tests/TestCerts.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace guide {
namespace {

// The arguments of one recorded "ImportCertbyID(a,b,...)" call.
std::vector<std::string> Arguments(const std::string& call)
{
    // The text between the first '(' and the last character is split, so the call must end in ')'.
    // For "F(a,b)" the inner text is "a,b". Because the loop runs while pos <= size, a trailing
    // comma yields a last empty argument and an empty inner text yields one empty argument.
    const std::string inner = call.substr(call.find('(') + 1, call.size() - call.find('(') - 2);
    std::vector<std::string> args;
    for (std::size_t pos = 0, comma; pos <= inner.size(); pos = comma + 1) {
        comma = std::min(inner.find(',', pos), inner.size());
        args.push_back(inner.substr(pos, comma - pos));
    }
    return args;
}

std::size_t DecodedSize(const std::string& text)
{
    std::size_t size = 0;
    // Only the size matters here: no output buffer is passed, and the decoded length is read back
    // through the last argument.
    certs::Base64Decode(text.data(), text.size(), nullptr, &size);
    return size;
}

class GuideImportTest : public ::testing::Test {
protected:
    // Program-folder writes go into the sandbox for each test; TearDown resets the override so
    // later tests see the real folder.
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    // derSize sets the certificate's size and keyBytes the key files' size. Values above 3000
    // exercise the guide's cut.
    std::string MakeSet(
        const std::string& name, const std::string& taxId, std::size_t derSize, std::size_t keyBytes)
    {
        certs::test::CertSpec spec;
        spec.taxId = taxId;
        spec.subject = certs::test::DefaultSubject("导入测试 " + taxId);
        spec.derSize = derSize;
        const std::string folder = sandbox.Path("sets/" + name);
        certs::test::WriteCertSet(folder, certs::test::MakeCertDer(spec), keyBytes);
        return folder;
    }

    platform::testsupport::Sandbox sandbox;
    certs::test::FakeControl control;
    certs::CertList list;
    certs::CertFacade facade { &control, list };
};

TEST_F(GuideImportTest, RowsReadTheirCertificateAndTheFirst301AreChecked)
{
    // Every row but one points at the same valid set; row 1 names a folder that does not exist.
    const std::string folder = MakeSet("a", "91350100ROWS", 800, 300);
    std::vector<std::string> folders(302, folder);
    folders[1] = sandbox.Path("sets/missing");
    const std::vector<certs::CertSetRow> rows = GuideRows(folders);
    ASSERT_EQ(rows.size(), 302u);
    EXPECT_EQ(rows[0].taxId, "91350100ROWS");
    EXPECT_EQ(rows[0].companyName, "导入测试 91350100ROWS");
    EXPECT_EQ(rows[1].taxId, "") << "an unreadable folder leaves its texts empty";
    // Rows 0 to 300, the first 301, start checked; row 301 does not.
    EXPECT_TRUE(rows[300].checked);
    EXPECT_FALSE(rows[301].checked);
}

TEST_F(GuideImportTest, FilesAreCutAt3000BytesAndEncodedIn4096Bytes)
{
    // 3500-byte files would encode to 4668 Base64 characters (1167 groups of 4), above 4096. Cut
    // at 3000 bytes they encode to exactly 4000, which fits.
    const std::string folder = MakeSet("long", "91350100LONG", 3500, 3500);
    ASSERT_EQ(ImportCheckedSets(facade, GuideRows({ folder })), 1);
    ASSERT_EQ(control.calls.size(), 1u);
    const std::vector<std::string> args = Arguments(control.calls[0]);
    // Seven arguments are expected: the tax number first, then arguments 2 to 5 carrying the four
    // encoded files.
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ(args[0], "91350100LONG");
    for (std::size_t text : { 2u, 3u, 4u, 5u }) {
        EXPECT_EQ(DecodedSize(args[text]), 3000u) << "argument " << text;
        EXPECT_LT(args[text].size(), 4096u);
    }
    EXPECT_FALSE(platform::DirExists(certs::OldCertDir())) << "no copy into oldcert";

    // The certificate page reads the same set whole.
    control.calls.clear();
    // importCertSet reads the whole file, so argument 4 decodes to the full 3500 bytes.
    ASSERT_EQ(certs::importCertSet(facade, folder, "91350100LONG"), 0);
    EXPECT_EQ(DecodedSize(Arguments(control.calls[0])[4]), 3500u);
}

TEST_F(GuideImportTest, FailuresNeitherStopNorCountAndOnlyCheckedRowsAmongTheFirst301Go)
{
    const std::string good = MakeSet("good", "91350100GOOD", 800, 300);
    // The missing folder's row fails without stopping the loop, and the third row is unchecked.
    // Only the middle row reaches the control, so the count is 1.
    std::vector<certs::CertSetRow> rows = GuideRows({ sandbox.Path("sets/missing"), good, good });
    rows[2].checked = false;
    EXPECT_EQ(ImportCheckedSets(facade, rows), 1);
    EXPECT_EQ(control.calls.size(), 1u);

    control.calls.clear();
    control.importReply = "##证书解析失败。";
    // A refused import is not counted, but the next checked row is still tried, giving 0 with two
    // calls.
    EXPECT_EQ(ImportCheckedSets(facade, GuideRows({ good, good })), 0);
    EXPECT_EQ(control.calls.size(), 2u) << "a refused import does not stop the next";

    control.calls.clear();
    control.importReply = "OK";
    // All 305 rows start from the same read row, yet only the first 301 are imported.
    std::vector<certs::CertSetRow> many(305, certs::ReadCertSetRow(good));
    EXPECT_EQ(ImportCheckedSets(facade, many), 301) << "rows after the 301st have no check state";
}

} // namespace
} // namespace guide
