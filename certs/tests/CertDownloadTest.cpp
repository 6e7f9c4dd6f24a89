// The certificate download's code table, through the transport against the CA service stand-in.
#include "certs/CertDownload.h"
#include "FakeControl.h"
#include "TestCerts.h"
#include "certs/CAControl.h"
#include "certs/CertCoding.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/InstalledControl.h"

#include "net/tests/ServiceFixture.h"
#include "platform/FileIo.h"
#include "platform/com/ServerLibrary.h"
#include "sim/cacontrol/tests/TestCertificates.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace certs {
namespace {

// Scripted replies: a fault replaces the body of the stand-in's certificate endpoint.
constexpr const char* kCertDownPath = "/corvane/certif/getCert.action";

// Each test scripts the certificate endpoint's reply body. der is one generated certificate used
// for both certificate entries of every archive.
class CertDownloadTest : public net::tests::ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        MakeCertFolders();
        test::CertSpec spec;
        spec.subject = test::DefaultSubject("下载公司");
        // 700 bytes keeps the certificate above the 512-byte minimum the certificate reader
        // requires.
        spec.derSize = 700;
        der = test::MakeCertDer(spec);
    }

    CertDownloadInput Input(
        const std::string& taxId = "91110000MA01ABCD2X", const std::string& downCode = "Ab12")
    {
        // The typed check code "4071" matches the displayed "  4 0 7 1", so inputs built here pass
        // the check-code test.
        return { taxId, downCode, "4071", "  4 0 7 1" };
    }
    std::string SetArchive(std::size_t keyBytes = 300)
    {
        // The key bytes cycle through a to z, so a cut at any length produces text that differs
        // from a longer key's.
        std::string key(keyBytes, 'k');
        for (std::size_t i = 0; i < key.size(); ++i)
            key[i] = static_cast<char>('a' + i % 26);
        return test::MakeZip({ { "EncCert.cer", der }, { "EncPriKey.key", key }, { "SignCert.cer", der },
            { "SignPriKey.key", key } });
    }
    void Reply(const std::string& body) { ReplyOnce(kCertDownPath, body); }
    void ReplyArchive(const std::string& zip)
    {
        // Success is resultCode "1", with the zip archive base64-encoded in resultMsg.
        Reply("{\"resultCode\":\"1\",\"resultMsg\":\"" + test::Base64(zip) + "\"}");
    }
    std::string InProgram(const std::string& name) const
    {
        // Archive entries are extracted into ProgramDir. Tests use this helper to see whether the
        // extracted files were removed or kept.
        return platform::JoinPath(platform::ProgramDir(), name);
    }
    int Download(const CertDownloadInput& input) { return downloadCert(m_client, facade, input); }

    test::FakeControl control;
    CertList list;
    CertFacade facade { &control, list };
    std::string der;
};

TEST_F(CertDownloadTest, InputChecksInOrder)
{
    struct Case {
        const char* name;
        CertDownloadInput input;
        int code;
    };
    // Checks run in order and stop at the first failure. The tax number is scanned left to right,
    // and the first bad character decides the code: in "9111中 X" the Chinese character comes first
    // (-10), in "9111 中X" the space does (-12).
    const std::vector<Case> cases {
        { "empty tax number", { "", "", "", "" }, -1 },
        { "Chinese before a space", { "9111中 X", "", "", "" }, -10 },
        { "space before Chinese", { "9111 中X", "", "", "" }, -12 },
        { "empty download code", { "9111", "", "", "" }, -2 },
        { "non-ASCII download code", { "9111", "码1", "", "" }, -11 },
        { "space in download code", { "9111", "a b", "", "" }, -13 },
        { "empty check code", { "9111", "ab", "", "  1 2 3 4" }, -3 },
        { "check code typed with spaces", { "9111", "ab", "1 2 3 4", "  1 2 3 4" }, -3 },
        { "wrong check code", { "9111", "ab", "1235", "  1 2 3 4" }, -3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Download(c.input), c.code) << c.name;
    // None of the bad inputs reaches the service.
    EXPECT_EQ(Requests(kCertDownPath).size(), 0u) << "no request for bad inputs";
}

TEST_F(CertDownloadTest, RequestResults)
{
    const std::vector<std::pair<std::string, int>> replies {
        { "{\"resultCode\":\"0\",\"resultMsg\":\"下载码错误\"}", -4 },
        { "{\"resultMsg\":\"UEsDBA==\"}", -4 },
        { "not json", -4 },
        { "{\"resultCode\":\"1\",\"resultMsg\":\"\"}", -5 },
        { "{\"resultCode\":\"1\",\"resultMsg\":\"" + test::Base64(std::string(300, '\x17')) + "\"}", -7 },
    };
    for (const auto& [body, code] : replies) {
        Reply(body);
        // "-", ".", "/" and "_" pass the character checks, and the form body carries the tax
        // number unchanged.
        EXPECT_EQ(Download(Input("91-11.00/x", "a_b")), code) << body << " (punctuation passes the checks)";
    }
    const Json::Value requests = Requests(kCertDownPath);
    ASSERT_EQ(requests.size(), replies.size());
    EXPECT_NE(requests[0].toStyledString().find("identity=91-11.00/x&downCode=a_b"), std::string::npos)
        << requests[0].toStyledString();
    // The last reply decoded before failing to open, so the archive was already saved. "/" becomes
    // "_", keeping it a single file in downcert.
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(DownCertDir(), "91-11.00_x")))
        << "the tax number names one file in downcert";

    // One HTTP 500 reply means no usable answer, which is also -4.
    m_service.SetFault(kCertDownPath, { { "status", "500" }, { "times", "1" } });
    EXPECT_EQ(Download(Input()), -4) << "no answer";
}

TEST_F(CertDownloadTest, ArchiveChecks)
{
    // An archive lacking SignPriKey.key and an empty archive both fail with -7.
    ReplyArchive(
        test::MakeZip({ { "EncCert.cer", der }, { "EncPriKey.key", "k" }, { "SignCert.cer", der } }));
    EXPECT_EQ(Download(Input()), -7) << "a file missing";
    ReplyArchive(test::MakeZip({}));
    EXPECT_EQ(Download(Input()), -7) << "no entries";
    // An entry under x/ does not match EncCert.cer, and nothing is extracted to x/EncCert.cer.
    ReplyArchive(test::MakeZip({ { "x/EncCert.cer", der }, { "EncPriKey.key", "k" }, { "SignCert.cer", der },
        { "SignPriKey.key", "k" } }));
    EXPECT_EQ(Download(Input()), -7) << "only whole entry names count";
    EXPECT_FALSE(platform::FileExists(InProgram("x/EncCert.cer")));

    // Entry names are matched without regard to case, so this mixed-case archive imports with 0.
    ReplyArchive(test::MakeZip({ { "ENCCERT.CER", der }, { "encprikey.key", "k1" }, { "SignCert.Cer", der },
        { "signPRIkey.KEY", "k2" } }));
    EXPECT_EQ(Download(Input()), 0) << "names found without regard to case";

    // The saved archive is removed first and then the whole downcert folder, so saving the next
    // archive fails with -6.
    platform::RemoveFile(platform::JoinPath(DownCertDir(), "91110000MA01ABCD2X"));
    std::filesystem::remove_all(DownCertDir());
    ReplyArchive(SetArchive());
    EXPECT_EQ(Download(Input()), -6) << "downcert missing";
}

TEST_F(CertDownloadTest, SuccessImportsTidiesAndKeepsTheArchive)
{
    // A 3000-byte key exceeds 2048, so the success path also exercises the cut.
    const std::string zip = SetArchive(3000);
    ReplyArchive(zip);
    ASSERT_EQ(Download(Input()), 0);

    // After success the archive stays in downcert byte for byte, while the four extracted files
    // are deleted from the program folder.
    EXPECT_EQ(platform::ReadWholeFile(platform::JoinPath(DownCertDir(), "91110000MA01ABCD2X")), zip);
    for (const char* name : kCertSetFiles)
        EXPECT_FALSE(platform::FileExists(InProgram(name))) << name << " deleted";

    ASSERT_EQ(control.calls.size(), 1u);
    std::string key(3000, 'k');
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<char>('a' + i % 26);
    // The expected call is rebuilt by encoding only the first 2048 key bytes. The buffers are
    // large enough for the encoded text of 2048 key bytes and of the 700-byte certificate.
    char cut[4096];
    const int cutLength
        = encodeCertFile(reinterpret_cast<const unsigned char*>(key.data()), 2048, cut, sizeof cut);
    char cert[4096];
    const int certLength
        = encodeCertFile(reinterpret_cast<const unsigned char*>(der.data()), der.size(), cert, sizeof cert);
    const std::string keyText(cut, static_cast<std::size_t>(cutLength));
    const std::string certText(cert, static_cast<std::size_t>(certLength));
    // Arguments go in this order: sign certificate, sign key, encryption certificate, encryption
    // key, then the PIN. Both certificates are der here.
    EXPECT_EQ(control.calls[0],
        "ImportCertbyID(91110000MA01ABCD2X,1," + certText + "," + keyText + "," + certText + "," + keyText
            + ",30583058)")
        << "key files longer than 2048 bytes are cut";
}

TEST_F(CertDownloadTest, ImportFailures)
{
    Cert listed;
    // 512 listed certificates is the limit: the download returns -9 and, unlike on success, the
    // extracted files remain.
    for (int i = 0; i < 512; ++i) {
        listed.taxId = std::to_string(i);
        list.PushBack(listed);
    }
    ReplyArchive(SetArchive());
    EXPECT_EQ(Download(Input()), -9) << "512 certificates";
    EXPECT_TRUE(platform::FileExists(InProgram("EncCert.cer"))) << "extracted files stay after a failure";
    list.Clear();

    // A "##" reply from the control and a control that is not installed both map to -8.
    control.importReply = "##证书与私钥不匹配。";
    ReplyArchive(SetArchive());
    EXPECT_EQ(Download(Input()), -8);
    control.installed = false;
    ReplyArchive(SetArchive());
    EXPECT_EQ(Download(Input()), -8) << "control not installed";
}

TEST_F(CertDownloadTest, DownloadedSetImportsIntoTheControl)
{
    com::RegistrationRequest request;
    request.path = platform::JoinPath(platform::DirName(platform::ProgramPath()), "libCAControl.so");
    ASSERT_EQ(com::RunRegistration(request).stage, com::RegistrationStage::DONE);
    CAControl client = CAControl::Create();
    ASSERT_TRUE(client.IsInstalled());
    InstalledControl port(client);
    CertList installed;
    CertFacade realFacade(&port, installed);

    cacontrol::testing::HolderProfile holder;
    holder.taxId = "91350100DOWN0001X";
    holder.commonName = "下载测试有限公司";
    const auto set = cacontrol::testing::MakeCertificateSet(holder);
    // The entries are in a different order from the other archives, so finding the files does not
    // depend on entry order.
    ReplyArchive(test::MakeZip({ { "SignCert.cer", set.signCertDer }, { "SignPriKey.key", set.signKeyDer },
        { "EncCert.cer", set.encCertDer }, { "EncPriKey.key", set.encKeyDer } }));
    // This set's keys match its certificates, so the registered control accepts it and the reload
    // lists it with the holder's name.
    ASSERT_EQ(downloadCert(m_client, realFacade, Input(holder.taxId)), 0);

    realFacade.loadFileCerts();
    Cert cert;
    ASSERT_EQ(realFacade.getCertAt(0, cert), 0);
    EXPECT_EQ(cert.taxId, holder.taxId);
    EXPECT_EQ(cert.companyName, holder.commonName);
}

TEST(CheckCodeTest, FourDigitsWithSpaces)
{
    // Repeated over 50 generated codes. Each code is nine characters: two spaces, then four digits
    // separated by single spaces, e.g. "  4 0 7 1".
    for (int i = 0; i < 50; ++i) {
        const std::string code = MakeCheckCode();
        ASSERT_EQ(code.size(), 9u) << code;
        EXPECT_EQ(code.substr(0, 2), "  ");
        for (std::size_t pos : { 2u, 4u, 6u, 8u })
            EXPECT_TRUE(code[pos] >= '0' && code[pos] <= '9') << code;
        for (std::size_t pos : { 3u, 5u, 7u })
            EXPECT_EQ(code[pos], ' ') << code;
    }
}

} // namespace
} // namespace certs
