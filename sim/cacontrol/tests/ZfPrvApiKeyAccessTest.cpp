// Key access through a token library loaded at run time (the fixture library stands for the key).
#include "TestCertificates.h"

#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/cacontrol/Certificate.h"
#include "sim/cacontrol/PrivateKey.h"
#include "sim/cacontrol/ZfPrvApiKeyAccess.h"

#include <gtest/gtest.h>

namespace cacontrol::testing {
namespace {

// Tests ZfPrvApiKeyAccess against a fixture token library whose key is a sandbox folder named by
// the CACONTROL_FIXTURE_TOKEN environment variable. The fixture sets that variable, writes the PIN
// file, and unsets the variable on teardown; each test writes files into the folder to act as the
// key. Presence follows the "present" file, the certificates come from SignCert and EncCert, and
// the signing key comes from SignPriKey. PrivateKey::Read decrypts that key with its own password,
// which is separate from the PIN.
class TokenLibrary : public ::testing::Test {
protected:
    TokenLibrary()
    {
        platform::SetEnvironmentValue("CACONTROL_FIXTURE_TOKEN", sandbox.MakeDir("key"));
        sandbox.WriteFile("key/pin", "11223344");
    }
    ~TokenLibrary() override { platform::UnsetEnvironmentValue("CACONTROL_FIXTURE_TOKEN"); }

    platform::testsupport::Sandbox sandbox;
    ZfPrvApiKeyAccess access { platform::JoinPath(platform::ProgramDir(), "libcacontrol_fixture_token.so") };
};

TEST_F(TokenLibrary, ReadsTheCertificatesOfAnInsertedKey)
{
    EXPECT_TRUE(access.DriverPresent());
    EXPECT_FALSE(access.KeyPresent());
    // Without the present file the key counts as absent, so no certificates can be read.
    EXPECT_FALSE(access.ReadCertificates());

    HolderProfile holder;
    holder.taxId = "91350100TOKEN0001";
    TestCertificateSet set = MakeCertificateSet(holder);
    sandbox.WriteFile("key/present", "");
    // The signing certificate is stored as PEM and the encryption certificate as DER; both must
    // come back parseable.
    sandbox.WriteFile("key/SignCert", CertificatePem(set.signCertDer));
    sandbox.WriteFile("key/EncCert", set.encCertDer);
    sandbox.WriteFile("key/SignPriKey", EncryptKey(set.signKeyDer, "24682468"));
    EXPECT_TRUE(access.KeyPresent());

    std::optional<KeyCertificateFiles> files = access.ReadCertificates();
    ASSERT_TRUE(files);
    std::optional<Certificate> sign = Certificate::Parse(files->signCert);
    std::optional<Certificate> enc = Certificate::Parse(files->encCert);
    ASSERT_TRUE(sign && enc);
    EXPECT_EQ(sign->TaxId(), holder.taxId);
    EXPECT_EQ(enc->Der(), set.encCertDer);

    std::string keyFile;
    EXPECT_EQ(access.UserLogin("00000000"), KeyLoginResult::WRONG_PIN);
    // A wrong PIN is refused both for login and for reading the key file, and keyFile is not
    // relied on after it.
    EXPECT_EQ(access.ReadSignPrivateKey("00000000", keyFile), KeyLoginResult::WRONG_PIN);
    EXPECT_EQ(access.UserLogin("11223344"), KeyLoginResult::OK);
    ASSERT_EQ(access.ReadSignPrivateKey("11223344", keyFile), KeyLoginResult::OK);
    PrivateKey key;
    ASSERT_EQ(PrivateKey::Read(keyFile, "24682468", key), KeyReadResult::OK);
    EXPECT_TRUE(key.Matches(sign->Get()));

    EXPECT_EQ(access.ChangePin("00000000", "55667788"), KeyLoginResult::WRONG_PIN);
    EXPECT_EQ(access.ChangePin("11223344", "55667788"), KeyLoginResult::OK);
    // After ChangePin the old PIN is refused and only the new one logs in.
    EXPECT_EQ(access.UserLogin("11223344"), KeyLoginResult::WRONG_PIN);
    EXPECT_EQ(access.UserLogin("55667788"), KeyLoginResult::OK);
}

TEST_F(TokenLibrary, AKeyWithoutItsCertificatesReadsNothing)
{
    sandbox.WriteFile("key/present", "");
    // SignCert holds no certificate and EncCert is missing, so the key is present yet yields
    // neither certificates nor a signing key (NO_KEY).
    sandbox.WriteFile("key/SignCert", "x");
    EXPECT_TRUE(access.KeyPresent());
    EXPECT_FALSE(access.ReadCertificates());
    std::string keyFile;
    EXPECT_EQ(access.ReadSignPrivateKey("11223344", keyFile), KeyLoginResult::NO_KEY);
}

} // namespace
} // namespace cacontrol::testing
