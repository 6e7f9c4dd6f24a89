// The USB key, credential codes, stored data, the log and the error catalogue.
#include "ControlFixture.h"

#include "crypto/Base64.h"
#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "sim/cacontrol/ZfPrvApiKeyAccess.h"

namespace cacontrol::testing {
namespace {

// InsertKeyWithSet marks the key present and loads a second generated set. Its tax number has no
// folder on disk, so everything found for it must come from the key.
class UsbKey : public ControlFixture {
protected:
    void InsertKeyWithSet()
    {
        key->present = true;
        // The signing certificate is given as Base64 text and the encryption certificate as raw
        // DER, so the service must accept both forms from the key.
        key->certificates = KeyCertificateFiles { Base64(KeySet().signCertDer), KeySet().encCertDer };
        // This key file is encrypted under kInitialPassword, but the service reaches it only
        // through the key's user PIN.
        key->signKeyFile = EncryptKey(KeySet().signKeyDer, kInitialPassword);
    }
    static const TestCertificateSet& KeySet()
    {
        static const TestCertificateSet set = MakeCertificateSet(KeyHolder());
        return set;
    }
    static const HolderProfile& KeyHolder()
    {
        static const HolderProfile holder { "91350100USBKEY007", "厦门钥匙贸易有限公司", -1, 365, true };
        return holder;
    }
};

// QueryUsbKey answers "0" when a key is present and "1" otherwise. A key counts as absent without
// a driver. With no key, GetCertSubject reports NO_CERTIFICATE.
TEST_F(UsbKey, PresenceAndDriverAsTheTokenLibraryReports)
{
    EXPECT_EQ(service->QueryUsbKey(), "1");
    EXPECT_EQ(service->CheckUsbKeyDriver(), "OK");
    EXPECT_EQ(service->GetCertSubject(), Error(ErrorKey::NO_CERTIFICATE));
    key->present = true;
    EXPECT_EQ(service->QueryUsbKey(), "0");
    key->driver = false;
    EXPECT_EQ(service->QueryUsbKey(), "1");
    EXPECT_EQ(service->CheckUsbKeyDriver(), Error(ErrorKey::NOT_INSTALLED));
}

// The tax number and description come from the key, with "usbkey" as the source field. Signing
// needs a successful UsbKeyLogin first. For a key-held set, ResetPin compares the old password
// with the key's user PIN and changes that PIN, and signing keeps working afterwards.
TEST_F(UsbKey, DescribesTheKeysCertificateAndLogsIn)
{
    InsertKeyWithSet();
    const std::string tax = KeyHolder().taxId;
    EXPECT_EQ(service->GetCertSubject(), tax);
    std::string description = service->GetAllCertInfoEX(kPin, tax);
    EXPECT_TRUE(description.find("&&" + tax + "&&" + KeyHolder().commonName + "&&") != std::string::npos)
        << description;
    EXPECT_TRUE(description.ends_with("&&usbkey")) << description;
    EXPECT_EQ(crypto::Base64DecodeText(service->GetCert(2, tax)), KeySet().encCertDer);

    EXPECT_EQ(service->SignData(tax, 2, "x"), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(service->UsbKeyLogin(tax, "00000000"), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(service->UsbKeyLogin("OTHERTAX", key->userPin), Error(ErrorKey::GET_CERT_FAILED));
    EXPECT_EQ(service->UsbKeyLogin(tax, key->userPin), "OK");
    std::string signature = service->SignData(tax, 2, "x");
    ASSERT_FALSE(signature.starts_with("##")) << signature;
    EXPECT_EQ(service->VerifySignData(tax, 2, "x", signature), "OK");
    EXPECT_EQ(service->ResetPin(kPin, tax, "99999999", "87654321"), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(service->ResetPin(kPin, tax, "12345678", "87654321"), "OK");
    EXPECT_EQ(key->userPin, "87654321");
    EXPECT_FALSE(service->SignData(tax, 2, "x").starts_with("##"));

    // Once the key is removed, lookups and signing report GET_CERT_FAILED, and login reports
    // NO_CERTIFICATE.
    key->present = false;
    EXPECT_EQ(service->GetAllCertInfoEX(kPin, tax), Error(ErrorKey::GET_CERT_FAILED));
    EXPECT_EQ(service->UsbKeyLogin(tax, key->userPin), Error(ErrorKey::NO_CERTIFICATE));
    EXPECT_EQ(service->SignData(tax, 2, "x"), Error(ErrorKey::GET_CERT_FAILED));
}

// Unreadable certificate texts and no certificates at all from a present key both give
// PARSE_FAILED, not NO_CERTIFICATE.
TEST_F(UsbKey, UnreadableKeyCertificatesAreAParseFailure)
{
    key->present = true;
    key->certificates = KeyCertificateFiles { "garbage", "garbage" };
    EXPECT_EQ(service->GetCertSubject(), Error(ErrorKey::PARSE_FAILED));
    key->certificates.reset();
    EXPECT_EQ(service->GetCertSubject(), Error(ErrorKey::PARSE_FAILED));
}

// A library path with no file behind it means no driver, no key, no certificates, and NO_KEY for
// both login calls. A file at that path that is not a library still reports no driver.
TEST(ZfPrvApiKeyAccess, MissingLibraryMeansNoDriverAndNoKey)
{
    platform::testsupport::Sandbox sandbox;
    ZfPrvApiKeyAccess access(sandbox.Path("libZfPrvApi.so"));
    EXPECT_FALSE(access.DriverPresent());
    EXPECT_FALSE(access.KeyPresent());
    EXPECT_FALSE(access.ReadCertificates());
    std::string file;
    EXPECT_EQ(access.UserLogin("12345678"), KeyLoginResult::NO_KEY);
    EXPECT_EQ(access.ReadSignPrivateKey("12345678", file), KeyLoginResult::NO_KEY);
    // A file that is no library.
    sandbox.WriteFile("libZfPrvApi.so", "not an ELF file");
    EXPECT_FALSE(access.DriverPresent());
}

class Session : public ControlFixture { };

// Before any code is stored, any non-empty code of up to 64 characters is accepted. GenKeyPair2
// stores "CRED-1". After that, only "CRED-1" passes, a key pair for another code is refused, and
// the same code may generate again.
TEST_F(Session, CredentialCodesAreCheckedAgainstTheStoredOne)
{
    const std::string tax = Holder().taxId;
    ASSERT_EQ(ImportSet(Set(), tax), "OK");
    EXPECT_EQ(service->CheckCredCode(tax, "anything"), "OK");
    EXPECT_EQ(service->CheckCredCode(tax, ""), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->CheckCredCode(tax, std::string(65, 'c')), Error(ErrorKey::BAD_INPUT));
    EXPECT_FALSE(service->GenKeyPair2(tax, "CRED-1", "key-pass-1", "1024").starts_with("##"));
    EXPECT_EQ(service->CheckCredCode(tax, "CRED-1"), "OK");
    EXPECT_EQ(service->CheckCredCode(tax, "CRED-2"), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->GenKeyPair2(tax, "CRED-2", "key-pass-1", "1024"), Error(ErrorKey::BAD_INPUT));
    EXPECT_FALSE(service->GenKeyPair2(tax, "CRED-1", "key-pass-1", "1024").starts_with("##"));
}

// Each type keeps its own text. An unwritten type reads as empty, and writing an empty text clears
// it. Types outside 0 to kMaxType and content longer than kMaxContent are refused.
TEST_F(Session, DataIsKeptPerType)
{
    EXPECT_EQ(service->ReadData(3), "");
    EXPECT_EQ(service->WriteData(3, "三号数据"), "OK");
    EXPECT_EQ(service->WriteData(4, "four"), "OK");
    EXPECT_EQ(service->ReadData(3), "三号数据");
    EXPECT_EQ(service->WriteData(3, ""), "OK");
    EXPECT_EQ(service->ReadData(3), "");
    EXPECT_EQ(service->ReadData(4), "four");
    for (std::int32_t bad : { -1, DataStore::kMaxType + 1 }) {
        EXPECT_EQ(service->WriteData(bad, "x"), Error(ErrorKey::BAD_INPUT)) << bad;
        EXPECT_EQ(service->ReadData(bad), Error(ErrorKey::BAD_INPUT)) << bad;
    }
    EXPECT_EQ(
        service->WriteData(5, std::string(DataStore::kMaxContent + 1, 'x')), Error(ErrorKey::BAD_INPUT));
}

// SetLogParam keeps only the file name, so "../../outside.log" and a Windows path both land in
// stateDir/log. Level 2 logs successes as "name done" and failures as "name failed: text", while
// level 1 logs failures only. The password passed to CheckPin must not appear in the log.
TEST_F(Session, TheLogStaysInItsFolderAndCarriesNoSecrets)
{
    const std::string logFolder = platform::JoinPath(paths.stateDir, "log");
    EXPECT_EQ(service->SetLogParam("../../outside.log", "2"), "OK");
    ASSERT_EQ(ImportSet(Set(), Holder().taxId), "OK");
    service->Record("ImportCertbyID", "OK");
    service->Record("CheckPin", service->CheckPin("secret-pw1", Holder().taxId));
    std::optional<std::string> log = platform::ReadWholeFile(platform::JoinPath(logFolder, "outside.log"));
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("ImportCertbyID done"), std::string::npos) << *log;
    EXPECT_NE(log->find("CheckPin failed: ##"), std::string::npos) << *log;
    EXPECT_EQ(log->find("secret-pw1"), std::string::npos);
    EXPECT_FALSE(platform::FileExists(platform::JoinPath(paths.stateDir, "outside.log")));

    EXPECT_EQ(service->SetLogParam("C:\\logs\\ca.log", "1"), "OK");
    service->Record("GetVersion", "2.1.0.1");
    service->Record("SignData", Error(ErrorKey::SIGN_FAILED));
    std::optional<std::string> errorsOnly = platform::ReadWholeFile(platform::JoinPath(logFolder, "ca.log"));
    ASSERT_TRUE(errorsOnly);
    EXPECT_EQ(errorsOnly->find("GetVersion"), std::string::npos);
    EXPECT_NE(errorsOnly->find("SignData failed"), std::string::npos);

    // Levels 3, 10 and empty are refused, and so is a path ending in "..".
    for (auto [path, level] : { std::pair { "x.log", "3" }, std::pair { "x.log", "" },
             std::pair { "dir/..", "1" }, std::pair { "x.log", "10" } })
        EXPECT_EQ(service->SetLogParam(path, level), Error(ErrorKey::BAD_INPUT)) << path << level;
}

// The first check passes before any errMsg.ini exists, so it exercises the built-in text. Writing
// key "2" in the "error" section overrides WRONG_PASSWORD, with the leading space dropped.
// GET_CERT_FAILED keeps its built-in text, the same one CheckPin returns for an unknown tax
// number.
TEST_F(Session, CatalogueTextsComeFromErrMsgIniWithBuiltInFallbacks)
{
    const std::string ini = platform::JoinPath(paths.installDir, "errMsg.ini");
    EXPECT_EQ(service->Error(ErrorKey::WRONG_PASSWORD), "##对不起，证书密码输入错误，请重新输入。");
    EXPECT_TRUE(service->Error(ErrorKey::CERT_EXPIRED).find("http://") != std::string::npos);
    ASSERT_TRUE(platform::MakeDirs(paths.installDir));
    ASSERT_TRUE(platform::WriteIniStrings(
        ini, "error", { { "2", " ##密码不对（安装目录）" }, { "6", "no marker here" } }));
    EXPECT_EQ(service->Error(ErrorKey::WRONG_PASSWORD), "##密码不对（安装目录）");
    EXPECT_EQ(service->CheckPin("x", "NOBODY1"), service->Error(ErrorKey::GET_CERT_FAILED));
    EXPECT_EQ(
        service->Error(ErrorKey::GET_CERT_FAILED), ErrorCatalogue::BuiltInText(ErrorKey::GET_CERT_FAILED));
    EXPECT_EQ(service->Error(ErrorKey::KEY_MISMATCH), "##证书与私钥不匹配。");
    EXPECT_EQ(service->GetVersion(), "2.1.0.1");
}

} // namespace
} // namespace cacontrol::testing
