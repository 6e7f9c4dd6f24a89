// Importing certificate sets from folders and the copy into oldcert.
#include "certs/CertImport.h"
#include "FakeControl.h"
#include "TestCerts.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace certs {
namespace {

class CertImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::OverrideProgramDir(sandbox.MakeDir("program"));
        MakeCertFolders();
        test::CertSpec spec;
        spec.subject = test::DefaultSubject("导入公司");
        spec.derSize = 700;
        der = test::MakeCertDer(spec);
        taxId = spec.taxId;
    }
    void TearDown() override { platform::OverrideProgramDir(""); }
    std::string Log() const
    {
        return platform::ReadWholeFile(platform::JoinPath(platform::ProgramDir(), "corvane.log"))
            .value_or("");
    }

    platform::testsupport::Sandbox sandbox;
    test::FakeControl control;
    CertList list;
    CertFacade facade { &control, list };
    std::string der;
    std::string taxId;
};

TEST_F(CertImportTest, RowReadsTaxNumberAndName)
{
    const std::string folder = sandbox.Path("set");
    test::WriteCertSet(folder, der);
    const CertSetRow row = ReadCertSetRow(folder);
    EXPECT_EQ(row.taxId, taxId);
    EXPECT_EQ(row.companyName, "导入公司");
    EXPECT_TRUE(row.checked);

    platform::ReplaceFileAtomically(platform::JoinPath(folder, "EncCert.cer"), "not a certificate");
    const CertSetRow unreadable = ReadCertSetRow(folder);
    EXPECT_EQ(unreadable.taxId, "");
    EXPECT_EQ(unreadable.companyName, "");
}

TEST_F(CertImportTest, DerSetsAreEncodedBase64SetsPassUnchanged)
{
    const std::string folder = sandbox.Path("der");
    test::WriteCertSet(folder, der, 500);
    ASSERT_EQ(importCertSet(facade, folder, taxId), 0);
    const std::string encoded = test::Base64(der);
    ASSERT_FALSE(control.calls.empty());
    const std::string& call = control.calls.back();
    EXPECT_NE(
        call.find("," + encoded.substr(0, 64) + "\n" + encoded.substr(64, 64) + "\n"), std::string::npos);
    EXPECT_EQ(call.find("-----BEGIN PRIVATE KEY-----"), std::string::npos) << "key files encoded too";

    const std::string pemFolder = sandbox.Path("pem");
    test::WriteCertSet(pemFolder, test::DerToPem(der), 500);
    ASSERT_EQ(importCertSet(facade, pemFolder, "PEMTAX"), 0);
    EXPECT_NE(control.calls.back().find(test::DerToPem(der)), std::string::npos)
        << "text sets passed as they are";
    EXPECT_NE(control.calls.back().find("-----BEGIN PRIVATE KEY-----\nKKK"), std::string::npos);
}

TEST_F(CertImportTest, ImportCodes)
{
    const std::string folder = sandbox.Path("set");
    test::WriteCertSet(folder, der);
    Cert listed;
    listed.taxId = taxId;
    list.PushBack(listed);
    EXPECT_EQ(importCertSet(facade, folder, taxId), -3);
    EXPECT_TRUE(control.calls.empty());
    list.Clear();

    platform::RemoveFile(platform::JoinPath(folder, "SignPriKey.key"));
    EXPECT_EQ(importCertSet(facade, folder, taxId), -1) << "unreadable file";
    test::WriteCertSet(folder, der);
    control.importReply = "##证书与私钥不匹配。";
    EXPECT_EQ(importCertSet(facade, folder, taxId), -1);
    control.installed = false;
    EXPECT_EQ(importCertSet(facade, folder, taxId), -2);
}

TEST_F(CertImportTest, CheckedRowsImportCopyAndStopAtFirstFailure)
{
    std::vector<CertSetRow> rows;
    for (const char* name : { "one", "two", "three" }) {
        const std::string folder = sandbox.Path(std::string("found/") + name);
        test::WriteCertSet(folder, der);
        sandbox.WriteFile(std::string("found/") + name + "/sub/extra.txt", name);
        rows.push_back({ folder, std::string("TAX-") + name, "", true });
    }
    EXPECT_EQ(ImportCheckedRows(facade, {}), std::nullopt);
    rows[0].checked = false;
    EXPECT_EQ(ImportCheckedRows(facade, { rows[0] }), std::nullopt) << "no row checked";

    Cert listed;
    listed.taxId = "TAX-three";
    list.PushBack(listed);
    std::vector<std::string> imported;
    EXPECT_EQ(ImportCheckedRows(facade, rows, &imported), -3) << "the outcome of the last import attempted";
    EXPECT_EQ(imported, std::vector<std::string> { rows[1].path });
    EXPECT_EQ(control.calls.size(), 1u) << "row one unchecked, row two imported, row three refused";
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(OldCertDir(), "TAX-two/SignPriKey.key")));
    EXPECT_EQ(platform::ReadWholeFile(platform::JoinPath(OldCertDir(), "TAX-two/sub/extra.txt")), "two");
    EXPECT_FALSE(platform::DirExists(platform::JoinPath(OldCertDir(), "TAX-one")));
    EXPECT_FALSE(platform::DirExists(platform::JoinPath(OldCertDir(), "TAX-three")));
    EXPECT_NE(Log().find("CCertifSResultDlg 导入证书失败"), std::string::npos);

    list.Clear();
    platform::ReplaceFileAtomically(platform::JoinPath(rows[1].path, "sub/extra.txt"), "replaced");
    EXPECT_EQ(ImportCheckedRows(facade, { rows[1] }), 0);
    EXPECT_EQ(platform::ReadWholeFile(platform::JoinPath(OldCertDir(), "TAX-two/sub/extra.txt")), "replaced")
        << "existing files are replaced";
}

TEST_F(CertImportTest, OldCertNameIsOneName)
{
    const std::string folder = sandbox.Path("set");
    test::WriteCertSet(folder, der);
    ASSERT_TRUE(CopyToOldCert(folder, "../escape"));
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(OldCertDir(), ".._escape/EncCert.cer")));
    EXPECT_FALSE(platform::DirExists(sandbox.Path("program/escape")));
}

} // namespace
} // namespace certs
