// getCert and the certificate sets the stand-in issues, read back with minizip and OpenSSL.
#include "sim/caservice/tests/CertificateFiles.h"
#include "sim/caservice/tests/ServiceThread.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/CertIssueCommand.h"
#include "sim/caservice/CertificateEndpoints.h"
#include "sim/caservice/FormText.h"
#include "sim/caservice/VoucherEndpoints.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <filesystem>
#include <sstream>

using namespace caservice;
using namespace caservice::tests;

namespace {

constexpr const char* kTaxOid = "1.3.6.1.4.1.5315.100.5.3";
// The seeded holder whose set most tests download; kHolderName must equal its certificate's common
// name and kHolderCode is its download code.
constexpr const char* kHolder = "91350100MA8T2K4X1Q";
constexpr const char* kHolderName = "福州榕安软件科技有限公司";
constexpr const char* kHolderCode = "A8K3M9Q2";
// The four entries of a complete set, checked both in the archive and in the issue command's
// output folder.
const char* const kSetNames[] = { "EncCert.cer", "EncPriKey.key", "SignCert.cer", "SignPriKey.key" };

class CertificateEndpointsTest : public ::testing::Test {
protected:
    // Every test starts with a seeded store.
    void SetUp() override { Start(true); }

    void Start(bool seed)
    {
        // The old service is destroyed first, so it has stopped before a new one opens the same
        // data folder.
        m_service.reset();
        m_service = std::make_unique<ServiceThread>(m_sandbox.Path("data"), seed);
        ASSERT_TRUE(m_service->Running()) << m_service->Error();
    }

    Json::Value GetCert(const std::string& identity, const std::string& downCode)
    {
        // Both values are form-encoded so that non-ASCII names or reserved characters survive the
        // query string.
        return m_service->GetJson(std::string(kGetCertPath) + "?identity=" + EncodeFormValue(identity)
            + "&downCode=" + EncodeFormValue(downCode));
    }

    // The archive of a successful download, unpacked.
    std::map<std::string, std::string> Download(const std::string& identity, const std::string& downCode)
    {
        Json::Value reply = GetCert(identity, downCode);
        // Uses EXPECT rather than ASSERT because the helper returns a value. A failed download
        // yields an empty map, so the caller's later checks fail instead of the test crashing.
        EXPECT_TRUE(reply["resultCode"].isString());
        EXPECT_EQ(reply["resultCode"].asString(), "1") << reply["resultMsg"].asString();
        std::optional<std::map<std::string, std::string>> files
            = Unzip(DecodeBase64(reply["resultMsg"].asString()), m_sandbox.Path("archive.zip"));
        EXPECT_TRUE(files.has_value());
        return files.value_or(std::map<std::string, std::string>());
    }

    crypto::X509Ptr Authority()
    {
        std::optional<std::string> pem = platform::ReadWholeFile(m_sandbox.Path("data/authority/ca.cer"));
        EXPECT_TRUE(pem);
        const crypto::BioPtr bio = crypto::ReadBio(*pem);
        return crypto::X509Ptr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    }

    platform::testsupport::Sandbox m_sandbox;
    std::unique_ptr<ServiceThread> m_service;
};

unsigned Mode(const std::string& path)
{
    // Keeps only the permission bits, so a private file compares equal to 0600u.
    return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
}

// Everything the certificate reader and the control rely on, for one certificate and its key.
void ExpectCertificateForReader(const std::string& der, const std::string& keyDer,
    const std::string& taxNumber, const std::string& companyName, X509* authority)
{
    // 0x30 is the DER SEQUENCE tag with which every certificate begins.
    ASSERT_GE(der.size(), 512u);
    EXPECT_EQ(static_cast<unsigned char>(der[0]), 0x30);
    auto certificate = ParseDer(der);
    ASSERT_TRUE(certificate);

    auto [name, type] = CommonName(certificate.get());
    EXPECT_EQ(name, companyName);
    EXPECT_EQ(type, V_ASN1_UTF8STRING);
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    // Every subject entry, not only the common name, must be a UTF8String or a PrintableString.
    for (int i = 0; i < X509_NAME_entry_count(subject); ++i) {
        const int entryType = ASN1_STRING_type(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, i)));
        EXPECT_TRUE(entryType == V_ASN1_UTF8STRING || entryType == V_ASN1_PRINTABLESTRING) << entryType;
    }

    // Found from the second extension on; its value is a DER string whose tag and length come first.
    const int index = ExtensionIndex(certificate.get(), kTaxOid);
    EXPECT_GE(index, 1);
    const std::string value = ExtensionValue(certificate.get(), index);
    // One tag byte and one length byte precede the text. An 18-character identity therefore gives
    // 20 bytes, the second of which is 18.
    ASSERT_EQ(value.size(), taxNumber.size() + 2);
    EXPECT_EQ(static_cast<unsigned char>(value[0]), V_ASN1_UTF8STRING);
    EXPECT_EQ(static_cast<unsigned char>(value[1]), taxNumber.size());
    EXPECT_EQ(value.substr(2), taxNumber);

    EVP_PKEY* authorityKey = X509_get0_pubkey(authority);
    // The certificate must verify under the authority's public key, and its issuer must equal the
    // authority's subject.
    EXPECT_EQ(X509_verify(certificate.get(), authorityKey), 1);
    EXPECT_EQ(X509_NAME_cmp(X509_get_issuer_name(certificate.get()), X509_get_subject_name(authority)), 0);

    // The key file opens with the seeded password, fails with any other, and stays within 2048
    // bytes; the longkeys fault relies on that limit.
    auto key = DecryptKey(keyDer, "24682468");
    ASSERT_TRUE(key);
    EXPECT_EQ(X509_check_private_key(certificate.get(), key.get()), 1);
    EXPECT_FALSE(DecryptKey(keyDer, "30583058"));
    EXPECT_LE(keyDer.size(), 2048u);
}

} // namespace

TEST_F(CertificateEndpointsTest, GetCertAnswersAZipOfTheFourFilesForTheReader)
{
    std::map<std::string, std::string> files = Download(kHolder, kHolderCode);
    ASSERT_EQ(files.size(), 4u);
    for (const char* name : kSetNames)
        EXPECT_EQ(files.count(name), 1u) << name;
    auto authority = Authority();
    ASSERT_TRUE(authority);
    ExpectCertificateForReader(
        files["SignCert.cer"], files["SignPriKey.key"], kHolder, kHolderName, authority.get());
    ExpectCertificateForReader(
        files["EncCert.cer"], files["EncPriKey.key"], kHolder, kHolderName, authority.get());

    // Two key pairs with different uses.
    auto sign = ParseDer(files["SignCert.cer"]);
    auto encrypt = ParseDer(files["EncCert.cer"]);
    // EVP_PKEY_eq returns 1 only for equal keys, so any other result means the two pairs differ.
    EXPECT_NE(EVP_PKEY_eq(X509_get0_pubkey(sign.get()), X509_get0_pubkey(encrypt.get())), 1);
    EXPECT_TRUE(X509_get_key_usage(sign.get()) & KU_DIGITAL_SIGNATURE);
    EXPECT_TRUE(X509_get_key_usage(encrypt.get()) & KU_KEY_ENCIPHERMENT);
    std::time_t now = std::time(nullptr);
    // X509_cmp_time is negative when the certificate's time lies before now.
    EXPECT_LT(X509_cmp_time(X509_get0_notBefore(sign.get()), &now), 0);
    EXPECT_GT(X509_cmp_time(X509_get0_notAfter(sign.get()), &now), 0);
}

TEST_F(CertificateEndpointsTest, RefusalsCarryTheirCodesAndMessages)
{
    ASSERT_EQ(
        m_service->Post("/admin/certificates?identity=ONCE1&name=%E4%B8%80%E6%AC%A1&downCode=C1&singleUse=1"),
        200);
    Download("ONCE1", "C1");
    struct Case {
        const char* identity;
        const char* downCode;
        const char* code;
    };
    // An empty field gives 0, an unknown identity 2, a wrong code 3 (the comparison is
    // case-sensitive, since the lower-case code fails) and a spent single-use code 4.
    const Case cases[] = {
        { "", kHolderCode, "0" },
        { kHolder, "", "0" },
        { "91000000000000000X", kHolderCode, "2" },
        { kHolder, "WRONG", "3" },
        { kHolder, "a8k3m9q2", "3" },
        { "ONCE1", "C1", "4" },
    };
    for (const Case& test : cases) {
        Json::Value reply = GetCert(test.identity, test.downCode);
        EXPECT_EQ(reply["resultCode"].asString(), test.code) << test.identity << " " << test.downCode;
        EXPECT_FALSE(reply["resultMsg"].asString().empty());
    }
}

TEST_F(CertificateEndpointsTest, AHolderGetsTheSameSetEachTimeAndDownloadsAreCounted)
{
    std::map<std::string, std::string> first = Download(kHolder, kHolderCode);
    std::map<std::string, std::string> second = Download(kHolder, kHolderCode);
    // The second download is the same set byte for byte, not a fresh issue.
    EXPECT_EQ(first, second);
    Json::Value list = m_service->GetJson("/admin/certificates");
    // The seeded store has three holders; only the downloaded one is marked issued, with two
    // downloads counted.
    ASSERT_EQ(list.size(), 3u);
    for (const Json::Value& holder : list) {
        if (holder["identity"].asString() == kHolder) {
            EXPECT_EQ(holder["downloads"].asInt(), 2);
            EXPECT_TRUE(holder["issued"].asBool());
        } else {
            EXPECT_FALSE(holder["issued"].asBool());
        }
    }
}

TEST_F(CertificateEndpointsTest, DemoSetHasHoldersNearAndPastTheirExpiry)
{
    std::time_t now = std::time(nullptr);
    // 30 days are 2,592,000 seconds.
    std::time_t inThirtyDays = now + 30 * 24 * 3600;
    struct Case {
        const char* identity;
        const char* downCode;
        bool validNow;
        bool validInThirtyDays;
    };
    // One holder is valid beyond 30 days, one expires within them and one has already expired.
    const Case cases[] = {
        { kHolder, kHolderCode, true, true },
        { "91350200MA2Y7H3N5E", "B7N4P2X6", true, false },
        { "91350500MA31W8L6XR", "C5R8T3W9", false, false },
    };
    for (const Case& test : cases) {
        std::map<std::string, std::string> files = Download(test.identity, test.downCode);
        auto certificate = ParseDer(files["EncCert.cer"]);
        ASSERT_TRUE(certificate) << test.identity;
        EXPECT_EQ(X509_cmp_time(X509_get0_notAfter(certificate.get()), &now) > 0, test.validNow);
        EXPECT_EQ(
            X509_cmp_time(X509_get0_notAfter(certificate.get()), &inThirtyDays) > 0, test.validInThirtyDays);
        // Even the expired holder's validity started in the past.
        EXPECT_LT(X509_cmp_time(X509_get0_notBefore(certificate.get()), &now), 0);
    }
}

TEST_F(CertificateEndpointsTest, ArchiveFaultsForTheClientsTests)
{
    const std::string fault = "/admin/certificates/fault?identity=" + std::string(kHolder);
    // The corrupt fault still answers code 1 with a non-empty payload, but the payload is not an
    // archive Unzip can read.
    ASSERT_EQ(m_service->Post(fault + "&kind=corrupt"), 200);
    Json::Value reply = GetCert(kHolder, kHolderCode);
    EXPECT_EQ(reply["resultCode"].asString(), "1");
    const std::string corrupt = DecodeBase64(reply["resultMsg"].asString());
    EXPECT_FALSE(corrupt.empty());
    EXPECT_FALSE(Unzip(corrupt, m_sandbox.Path("corrupt.zip")));

    // Naming a file drops that entry. Without a file, the test expects EncPriKey.key to be the one
    // dropped.
    ASSERT_EQ(m_service->Post(fault + "&kind=missing&file=SignCert.cer"), 200);
    std::map<std::string, std::string> files = Download(kHolder, kHolderCode);
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(files.count("SignCert.cer"), 0u);
    ASSERT_EQ(m_service->Post(fault + "&kind=missing"), 200);
    EXPECT_EQ(Download(kHolder, kHolderCode).count("EncPriKey.key"), 0u);

    // The code0 fault refuses with code 0 and a message even though identity and code are right.
    ASSERT_EQ(m_service->Post(fault + "&kind=code0"), 200);
    reply = GetCert(kHolder, kHolderCode);
    EXPECT_EQ(reply["resultCode"].asString(), "0");
    EXPECT_FALSE(reply["resultMsg"].asString().empty());

    // Key files over 2048 bytes whose first 2048 bytes still hold the key.
    ASSERT_EQ(m_service->Post(fault + "&kind=longkeys"), 200);
    files = Download(kHolder, kHolderCode);
    for (const char* name : { "SignPriKey.key", "EncPriKey.key" }) {
        EXPECT_GT(files[name].size(), 2048u);
        // Only the first 2048 bytes are decrypted, which must still yield the key.
        EXPECT_TRUE(DecryptKey(files[name].substr(0, 2048), "24682468")) << name;
    }
    EXPECT_LT(files["SignCert.cer"].size(), 2048u);

    // The lowercase fault writes the entry names in lower case.
    ASSERT_EQ(m_service->Post(fault + "&kind=lowercase"), 200);
    files = Download(kHolder, kHolderCode);
    EXPECT_EQ(files.count("encprikey.key"), 1u);
    EXPECT_EQ(files.count("signcert.cer"), 1u);

    // The none kind clears the fault, so the full set is served again.
    ASSERT_EQ(m_service->Post(fault + "&kind=none"), 200);
    EXPECT_EQ(Download(kHolder, kHolderCode).size(), 4u);

    // An unknown kind is refused with 400 and an unknown holder with 404.
    EXPECT_EQ(m_service->Post(fault + "&kind=unknown"), 400);
    EXPECT_EQ(m_service->Post("/admin/certificates/fault?identity=NOBODY&kind=corrupt"), 404);
}

TEST_F(CertificateEndpointsTest, CertificatesAndTheAuthoritySurviveARestart)
{
    std::map<std::string, std::string> before = Download(kHolder, kHolderCode);
    const std::optional<std::string> authority
        = platform::ReadWholeFile(m_sandbox.Path("data/authority/ca.cer"));
    // Restarts without seeding on the same folder; the stored set must be served unchanged.
    Start(false);
    EXPECT_EQ(Download(kHolder, kHolderCode), before);
    // Seeding again keeps what an unchanged holder was issued.
    Start(true);
    EXPECT_EQ(Download(kHolder, kHolderCode), before);
    EXPECT_EQ(platform::ReadWholeFile(m_sandbox.Path("data/authority/ca.cer")), authority);
    // The authority's private key file must be readable and writable only by its owner.
    EXPECT_EQ(Mode(m_sandbox.Path("data/authority/authority.pem")), 0600u);
}

TEST_F(CertificateEndpointsTest, AddedHoldersAreIssuedUnderTheConfiguredKeyPassword)
{
    // Changes the password under which the keys of holders added afterwards are encrypted.
    ASSERT_EQ(m_service->Post("/admin/certificates/settings?keyPassword=13571357"), 200);
    const std::string name = EncodeFormValue("测试有限公司");
    ASSERT_EQ(m_service->Post("/admin/certificates?identity=9144TEST01&name=" + name + "&downCode=X9"), 200);
    std::map<std::string, std::string> files = Download("9144TEST01", "X9");
    auto authority = Authority();
    auto certificate = ParseDer(files["EncCert.cer"]);
    ASSERT_TRUE(certificate);
    EXPECT_EQ(CommonName(certificate.get()).first, "测试有限公司");
    EXPECT_TRUE(DecryptKey(files["EncPriKey.key"], "13571357"));
    EXPECT_FALSE(DecryptKey(files["EncPriKey.key"], "24682468"));

    // Replacing a holder issues a new set.
    ASSERT_EQ(m_service->Post(
                  "/admin/certificates?identity=9144TEST01&name=" + name + "&downCode=X9&expiredDays=5"),
        200);
    std::map<std::string, std::string> reissued = Download("9144TEST01", "X9");
    EXPECT_NE(reissued["EncCert.cer"], files["EncCert.cer"]);
    auto expired = ParseDer(reissued["EncCert.cer"]);
    std::time_t now = std::time(nullptr);
    EXPECT_LT(X509_cmp_time(X509_get0_notAfter(expired.get()), &now), 0);

    // A holder without a download code is refused with 400.
    EXPECT_EQ(m_service->Post("/admin/certificates?identity=9144TEST02&name=x"), 400);
}

TEST_F(CertificateEndpointsTest, AHolderIssuedBesideTheRunningServiceIsServedAndWritesGoOn)
{
    // An SMS code request reads a contact's row and writes the code; no read of it may outlive the request.
    const std::string code = std::string(kVoucherCodePath) + "?mobile=13900000002";
    // Checks that the code request works before the command runs against the same store.
    ASSERT_EQ(m_service->GetJson(code)["result"].asString(), "1");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCertIssueCommand({ "--data", m_sandbox.Path("data"), "--tax", "9135NEW", "--name", "新公司",
                                      "--out", m_sandbox.Path("new"), "--code", "N1" },
                  out, err),
        0)
        << err.str();
    EXPECT_EQ(GetCert("9135NEW", "N1")["resultCode"].asString(), "1") << "the issued holder is seen at once";
    EXPECT_EQ(m_service->GetJson(code)["result"].asString(), "1") << "and the service still writes";
}

TEST_F(CertificateEndpointsTest, IssueCommandWritesTheSetTheServiceHands)
{
    std::ostringstream out;
    std::ostringstream err;
    const std::string folder = m_sandbox.Path("set");
    ASSERT_EQ(RunCertIssueCommand({ "--data", m_sandbox.Path("data"), "--tax", kHolder, "--name", kHolderName,
                                      "--out", folder },
                  out, err),
        0)
        << err.str();
    std::map<std::string, std::string> served = Download(kHolder, kHolderCode);
    for (const char* name : kSetNames) {
        EXPECT_EQ(platform::ReadWholeFile(platform::JoinPath(folder, name)), served[name]) << name;
        // Key files must be private (0600); certificates may be read by others (0644).
        EXPECT_EQ(
            Mode(platform::JoinPath(folder, name)), std::string_view(name).ends_with(".key") ? 0600u : 0644u)
            << name;
    }

    // A new holder becomes downloadable with the given code.
    ASSERT_EQ(RunCertIssueCommand({ "--data", m_sandbox.Path("data"), "--tax", "9135NEW", "--name", "新公司",
                                      "--out", m_sandbox.Path("new"), "--code", "N1" },
                  out, err),
        0)
        << err.str();
    EXPECT_EQ(Download("9135NEW", "N1")["SignCert.cer"],
        platform::ReadWholeFile(m_sandbox.Path("new/SignCert.cer")));

    // Leaving out --name and --out gives exit code 2, and so does an unknown option.
    EXPECT_EQ(RunCertIssueCommand({ "--data", m_sandbox.Path("data"), "--tax", "X" }, out, err), 2);
    EXPECT_EQ(RunCertIssueCommand(
                  { "--data", "d", "--tax", "X", "--name", "n", "--out", "o", "--what", "1" }, out, err),
        2);
}
