// The certificate facade against a scripted control.
#include "certs/CertFacade.h"
#include "FakeControl.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace certs {
namespace {

using test::Description;
using test::FakeControl;

// ParseCertDescription splits on "&&" into lead, validFrom, validTo, taxId, companyName and trail,
// and fields that are absent stay empty.
TEST(CertDescriptionTest, SeparatorRules)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> fields; // lead, from, to, taxId, name, trail
    };
    const std::vector<Case> cases {
        { "six fields", "L&&2024-01-01 00:00:00&&2026-01-01 00:00:00&&9111&&公司&&T",
            { "L", "2024-01-01 00:00:00", "2026-01-01 00:00:00", "9111", "公司", "T" } },
        { "trail keeps further &&", "a&&b&&c&&d&&e&&f&&g&&h", { "a", "b", "c", "d", "e", "f&&g&&h" } },
        { "any character after & is dropped", "a&xb&yc&&d&&e&&f", { "a", "b", "c", "d", "e", "f" } },
        { "fewer fields leave the rest empty", "a&&b", { "a", "b", "", "", "", "" } },
        { "text ends with one &", "a&&b&", { "a", "b", "", "", "", "" } },
        { "empty fields", "&&&&&&&&&&", { "", "", "", "", "", "" } },
        { "no separator", "single", { "single", "", "", "", "", "" } },
    };
    for (const Case& c : cases) {
        Cert cert;
        cert.certType = Cert::USBKEY_CERT;
        ASSERT_TRUE(ParseCertDescription(c.text, cert)) << c.name;
        EXPECT_EQ((std::vector<std::string> { cert.leadText, cert.validFrom, cert.validTo, cert.taxId,
                      cert.companyName, cert.trailText }),
            c.fields)
            << c.name;
        // Parsing never touches certType; the caller sets it.
        EXPECT_EQ(cert.certType, Cert::USBKEY_CERT) << "the type is the caller's";
    }
    Cert cert;
    // Empty text is the only case here that parsing rejects.
    EXPECT_FALSE(ParseCertDescription("", cert));
}

class CertFacadeTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    // A certificate folder in the application-data folder with the given files of the set.
    void MakeFolder(const std::string& name,
        std::vector<std::string> files = { "EncCert.cer", "EncPriKey.key", "SignCert.cer", "SignPriKey.key" })
    {
        // Makes a folder under AppDataDir holding the named set files, each with the content "x".
        const std::string folder = platform::JoinPath(platform::AppDataDir(), name);
        platform::MakeDirs(folder);
        for (const std::string& file : files)
            platform::ReplaceFileAtomically(platform::JoinPath(folder, file), "x");
    }
    void Fill(std::size_t count)
    {
        // Adds entries T0 to T(count-1) carrying only a tax number.
        for (std::size_t i = 0; i < count; ++i) {
            Cert cert;
            cert.taxId = "T" + std::to_string(i);
            list.PushBack(cert);
        }
    }
    std::string Log() const
    {
        // The facade's log file in the program folder, or "" if nothing was logged.
        return platform::ReadWholeFile(platform::JoinPath(platform::ProgramDir(), "corvane.log"))
            .value_or("");
    }

    platform::testsupport::Sandbox sandbox;
    FakeControl control;
    CertList list;
    CertFacade facade { &control, list };
};

TEST_F(CertFacadeTest, LoadFileCertsAsksOnlyForCompleteSetsAndSkipsErrors)
{
    MakeFolder("A1");
    // B2 lacks SignPriKey.key, C3 gets a "##" reply, D4 no reply, and E5 is a plain file rather
    // than a folder.
    MakeFolder("B2", { "EncCert.cer", "EncPriKey.key", "SignCert.cer" });
    MakeFolder("C3");
    MakeFolder("D4");
    platform::ReplaceFileAtomically(platform::JoinPath(platform::AppDataDir(), "E5"), "a file, not a folder");
    control.descriptions["A1"] = Description("A1", "Company A");
    control.descriptions["C3"] = "##证书解析失败。";
    control.descriptions["D4"] = std::nullopt;
    // Three entries are listed before loading, to show that loading starts from an empty list.
    Fill(3);

    facade.loadFileCerts();

    EXPECT_EQ(facade.CertRoot(), platform::AppDataDir());
    ASSERT_EQ(list.Count(), 1u) << "the list is emptied first; error and missing replies add nothing";
    Cert cert;
    ASSERT_EQ(facade.getCertAt(0, cert), 0);
    EXPECT_EQ(cert.taxId, "A1");
    EXPECT_EQ(cert.companyName, "Company A");
    EXPECT_EQ(cert.certType, Cert::FILE_CERT);
    for (const std::string& call : control.calls)
        EXPECT_EQ(call.find("B2"), std::string::npos) << "three of four files: not asked about";
    // Only A1, C3 and D4 are asked about, each by folder name as the tax number, with the PIN
    // first.
    EXPECT_EQ(control.calls.size(), 3u);
    EXPECT_NE(std::find(control.calls.begin(), control.calls.end(), "GetAllCertInfoEX(30583058,A1)"),
        control.calls.end());
}

TEST_F(CertFacadeTest, AddFileCertLimitAndMissingControl)
{
    control.descriptions["X"] = Description("X", "X Co");
    // 511 entries plus one reach the cap of 512. At 512, addFileCert neither asks the control nor
    // adds.
    Fill(511);
    facade.addFileCert("X");
    EXPECT_EQ(list.Count(), 512u);
    facade.addFileCert("X");
    EXPECT_EQ(list.Count(), 512u) << "512 certificates: nothing added";
    EXPECT_EQ(control.calls.size(), 1u) << "nor asked";

    CertList other;
    // With no control, nothing is added and usbKeyCert fails.
    CertFacade noControl(nullptr, other);
    noControl.addFileCert("X");
    EXPECT_EQ(other.Count(), 0u);
    EXPECT_EQ(noControl.usbKeyCert(), -1);
}

TEST_F(CertFacadeTest, UsbKeyCertOrderReplacementAndLogs)
{
    MakeFolder("F1");
    control.descriptions["F1"] = Description("F1", "File Co");
    // The subject lists the key's tax numbers separated by "&&", and each one is described
    // separately. K2's empty reply is skipped.
    control.subject = "K1&&K2&&K3";
    control.descriptions["K1"] = Description("K1", "Key One");
    control.descriptions["K2"] = "";
    control.descriptions["K3"] = Description("K3", "Key Three");

    facade.loadFileCerts();
    Cert stale;
    stale.taxId = "OLD";
    stale.certType = Cert::USBKEY_CERT;
    // A stale key record is listed before the scan. usbKeyCert removes existing key records before
    // adding the fresh ones.
    list.PushBack(stale);
    ASSERT_EQ(facade.usbKeyCert(), 0);

    std::vector<std::string> order;
    Cert cert;
    for (int i = 0; facade.getCertAt(i, cert) == 0; ++i)
        order.push_back(cert.taxId + ":" + std::to_string(cert.certType));
    // Key entries are inserted at the front one by one, so they end up reversed ahead of the file
    // entry. The type prints 1 for a key and 0 for a file.
    EXPECT_EQ(order, (std::vector<std::string> { "K3:1", "K1:1", "F1:0" }))
        << "key certificates in reverse order at the front, the stale key record removed, an empty reply "
           "skipped";
    // Any index outside 0 to Count()-1, negative included, gives -1.
    EXPECT_EQ(facade.getCertAt(3, cert), -1);
    EXPECT_EQ(facade.getCertAt(-1, cert), -1);

    const std::string log = Log();
    // Each log line ends in "\r\n". The subject and every description received are logged after
    // their step labels.
    EXPECT_NE(log.find("[usbKeyCert] 读取税号\r\n"), std::string::npos);
    EXPECT_NE(log.find("K1&&K2&&K3\r\n"), std::string::npos);
    EXPECT_NE(log.find("[usbKeyCert] GetAllCertInfoEX\r\n"), std::string::npos);
    EXPECT_NE(log.find(Description("K3", "Key Three") + "\r\n"), std::string::npos);
}

TEST_F(CertFacadeTest, UsbKeyCertFailures)
{
    // A missing subject and a "##" subject both give -1, and the first also logs the read failure.
    control.subject = std::nullopt;
    EXPECT_EQ(facade.usbKeyCert(), -1);
    EXPECT_NE(Log().find("[usbKeyCert] 读取税号失败"), std::string::npos);

    control.subject = "##系统检测到您还没有设置证书";
    EXPECT_EQ(facade.usbKeyCert(), -1);

    control.subject = "K1&&K2&&K3";
    control.descriptions["K1"] = Description("K1", "One");
    control.descriptions["K2"] = "##对不起，证书密码输入错误，请重新输入。";
    control.descriptions["K3"] = Description("K3", "Three");
    // The error on K2 stops the scan: K1 stays listed and K3 is never asked about.
    EXPECT_EQ(facade.usbKeyCert(), -1) << "an error reply stops the scan";
    ASSERT_EQ(list.Count(), 1u) << "records already added stay";
    EXPECT_EQ(control.calls.back(), "GetAllCertInfoEX(30583058,K2)");
}

TEST_F(CertFacadeTest, CertExists)
{
    Fill(2);
    // certExists gives 1 for a listed tax number, 0 for an unlisted one and -1 for an empty one.
    EXPECT_EQ(facade.certExists("T1"), 1);
    EXPECT_EQ(facade.certExists("T9"), 0);
    EXPECT_EQ(facade.certExists(""), -1);
}

TEST_F(CertFacadeTest, ImportCertCodesAndArgumentOrder)
{
    // importCert takes the encryption pair first but passes the sign pair first to ImportCertbyID,
    // followed by the fixed 1 and the PIN. The list is left for the caller to rebuild.
    EXPECT_EQ(facade.importCert("9111", "ENC", "ENCKEY", "SIGN", "SIGNKEY"), 0);
    EXPECT_EQ(control.calls.back(), "ImportCertbyID(9111,1,SIGN,SIGNKEY,ENC,ENCKEY,30583058)");
    EXPECT_EQ(list.Count(), 0u) << "the list is rebuilt by the caller";

    // An empty tax number or an empty piece gives -1, and so do a "##" reply and no reply.
    EXPECT_EQ(facade.importCert("", "E", "EK", "S", "SK"), -1);
    EXPECT_EQ(facade.importCert("9111", "E", "", "S", "SK"), -1);
    control.importReply = "##证书与私钥不匹配。";
    EXPECT_EQ(facade.importCert("9111", "E", "EK", "S", "SK"), -1);
    control.importReply = std::nullopt;
    EXPECT_EQ(facade.importCert("9111", "E", "EK", "S", "SK"), -1);
    control.importReply = "OK";
    Fill(512);
    // With 512 listed the import gives -5. Once the control is missing it gives -2 even with the
    // list full, so installation is checked first.
    EXPECT_EQ(facade.importCert("9111", "E", "EK", "S", "SK"), -5);
    control.installed = false;
    EXPECT_EQ(facade.importCert("9111", "E", "EK", "S", "SK"), -2);
}

TEST_F(CertFacadeTest, DeleteCert)
{
    Fill(2);
    std::string message;
    // An empty tax number is rejected with its own message.
    EXPECT_EQ(facade.deleteCert("", message), -1);
    EXPECT_EQ(message, "税号输入错误");

    // The control's "##" reply is passed through in message, and the list is left as it was.
    control.deleteReply = "##证书不存在";
    EXPECT_EQ(facade.deleteCert("T1", message), -1);
    EXPECT_EQ(message, "##证书不存在");
    EXPECT_EQ(list.Count(), 2u);

    control.deleteReply = "OK";
    // On success the entry is removed from the list. A tax number the control accepts but the list
    // lacks still gives 0 and leaves the count alone.
    EXPECT_EQ(facade.deleteCert("T1", message), 0);
    EXPECT_EQ(message, "删除证书成功");
    EXPECT_EQ(control.calls.back(), "DeleteCertbyID(T1,30583058)");
    EXPECT_EQ(facade.certExists("T1"), 0);
    EXPECT_EQ(facade.deleteCert("NOTLISTED", message), 0) << "accepted by the control, not in the list";
    EXPECT_EQ(list.Count(), 1u);

    control.installed = false;
    // A control that is not installed gives -1 with its own message.
    EXPECT_EQ(facade.deleteCert("T0", message), -1);
    EXPECT_EQ(message, "证书控件未安装");
}

TEST_F(CertFacadeTest, ChangeCertPin)
{
    std::string message = "before";
    // An empty current PIN is rejected with a length message.
    EXPECT_EQ(facade.changeCertPin("T", "", "87654321", message), -1);
    EXPECT_EQ(message, "密码长度错误");

    EXPECT_EQ(facade.changeCertPin("T", "24682468", "87654321", message), 0);
    EXPECT_EQ(message, "密码修改成功");
    EXPECT_EQ(control.calls.back(), "ResetPin(30583058,T,24682468,87654321)");

    control.resetReply = "##对不起，证书密码输入错误，请重新输入。";
    // A "##" reply gives 1, with the reply in message.
    EXPECT_EQ(facade.changeCertPin("T", "11111111", "87654321", message), 1);
    EXPECT_EQ(message, "##对不起，证书密码输入错误，请重新输入。");

    message = "kept";
    control.resetReply = "";
    // An empty reply gives -1 and leaves message as it was.
    EXPECT_EQ(facade.changeCertPin("T", "11111111", "87654321", message), -1);
    EXPECT_EQ(message, "kept");

    control.installed = false;
    // A control that is not installed gives -1 with its own message.
    EXPECT_EQ(facade.changeCertPin("T", "11111111", "87654321", message), -1);
    EXPECT_EQ(message, "证书控件未安装");
}

TEST_F(CertFacadeTest, PinIsASetting)
{
    // The ControlPin setting in config.ini replaces the PIN sent in every call. It is read when
    // importCert runs.
    platform::ReplaceFileAtomically(
        platform::JoinPath(platform::ProgramDir(), "config.ini"), "[Settings]\nControlPin=11223344\n");
    facade.importCert("9111", "E", "EK", "S", "SK");
    EXPECT_EQ(control.calls.back(), "ImportCertbyID(9111,1,S,SK,E,EK,11223344)");
}

} // namespace
} // namespace certs
