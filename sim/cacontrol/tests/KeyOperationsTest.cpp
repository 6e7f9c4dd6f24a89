// Signing, verification, enveloping, certificate and public key export, key pair generation.
#include "ControlFixture.h"

#include "crypto/Base64.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "sim/cacontrol/PrivateKey.h"

#include <openssl/cms.h>

namespace cacontrol::testing {
namespace {

// Every test here starts with the shared set imported under the holder's tax number. The ASSERT in
// SetUp ends the test if that import fails.
class KeyOperations : public ControlFixture {
protected:
    void SetUp() override { ASSERT_EQ(ImportSet(Set(), Holder().taxId), "OK"); }
    const std::string tax = Holder().taxId;
};

// Checks a signature without the service. OpenSSL digest-verifies the data with the public key of
// the given certificate, and the result is true only if both the init and the verify call return
// 1.
bool VerifiesWith(
    const std::string& certDer, const EVP_MD* digest, const std::string& data, const std::string& signature)
{
    auto cert = ReadCertificate(certDer);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = EVP_DigestVerifyInit(context, nullptr, digest, nullptr, X509_get0_pubkey(cert.get())) == 1
        && EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()),
               signature.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size())
            == 1;
    EVP_MD_CTX_free(context);
    return ok;
}

// Returns the decrypted content, or nullopt if the Base64 is bad or decryption fails. Passing the
// certificate makes CMS_decrypt look for that recipient, so a wrong pair fails instead of yielding
// bytes.
std::optional<std::string> OpenEnvelope(
    const std::string& envelopeBase64, const std::string& keyDer, const std::string& certDer)
{
    std::optional<std::string> der = crypto::Base64DecodeText(envelopeBase64);
    if (!der)
        return std::nullopt;
    BIO* in = BIO_new_mem_buf(der->data(), static_cast<int>(der->size()));
    CMS_ContentInfo* cms = d2i_CMS_bio(in, nullptr);
    BIO* out = BIO_new(BIO_s_mem());
    auto key = ReadPlainKey(keyDer);
    auto cert = ReadCertificate(certDer);
    std::optional<std::string> plain;
    // CMS_BINARY keeps the bytes unchanged, which the exact comparison with the UTF-8 input needs.
    if (cms != nullptr && CMS_decrypt(cms, key.get(), cert.get(), nullptr, out, CMS_BINARY) == 1) {
        char* bytes = nullptr;
        long length = BIO_get_mem_data(out, &bytes);
        plain = std::string(bytes, static_cast<std::size_t>(length));
    }
    // Cleanup runs on every path; the OpenSSL free functions accept null.
    CMS_ContentInfo_free(cms);
    BIO_free(in);
    BIO_free(out);
    return plain;
}

// Algorithm ids 1 to 4 select SHA-1, SHA-256, SHA-384 and SHA-512. The signature comes back as
// Base64, while catalogue errors start with "##". Each signature is checked by OpenSSL and by the
// service, and appending one byte to the data must make verification fail.
TEST_F(KeyOperations, SignsWithTheDigestTheAlgorithmChoosesAndVerifies)
{
    const std::string data = "纳税人申报数据 2026";
    struct Alg {
        std::int32_t id;
        const EVP_MD* digest;
    };
    for (Alg alg : { Alg { 1, EVP_sha1() }, Alg { 2, EVP_sha256() }, Alg { 3, EVP_sha384() },
             Alg { 4, EVP_sha512() } }) {
        std::string signature = service->SignData(tax, alg.id, data);
        ASSERT_FALSE(signature.starts_with("##")) << alg.id << signature;
        std::optional<std::string> raw = crypto::Base64DecodeText(signature);
        ASSERT_TRUE(raw);
        EXPECT_TRUE(VerifiesWith(Set().signCertDer, alg.digest, data, *raw)) << alg.id;
        EXPECT_EQ(service->VerifySignData(tax, alg.id, data, signature), "OK") << alg.id;
        EXPECT_EQ(
            service->VerifySignData(tax, alg.id, data + ".", signature), Error(ErrorKey::PEER_SIGN_CERT));
    }
    std::string sha256 = service->SignData(tax, 2, data);
    // A SHA-256 signature checked as id 4 fails, so verification uses the digest the id names.
    EXPECT_EQ(service->VerifySignData(tax, 4, data, sha256), Error(ErrorKey::PEER_SIGN_CERT));
    // Text that is not Base64 fails decoding. An empty signature is refused as bad input. Valid
    // Base64 of the wrong length reaches verification and fails there.
    EXPECT_EQ(service->VerifySignData(tax, 2, data, "@@@"), Error(ErrorKey::BASE64_FAILED));
    EXPECT_EQ(service->VerifySignData(tax, 2, data, ""), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->VerifySignData(tax, 2, data, Base64("short")), Error(ErrorKey::PEER_SIGN_CERT));
    // Ids 0, 6, -1 and 1<<30 are all refused. Empty data and 2 MiB of data are refused too.
    for (std::int32_t bad : { 0, 6, -1, 1 << 30 })
        EXPECT_EQ(service->SignData(tax, bad, data), Error(ErrorKey::BAD_INPUT)) << bad;
    EXPECT_EQ(service->SignData(tax, 2, ""), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->SignData(tax, 2, std::string(2 * 1024 * 1024, 'a')), Error(ErrorKey::BAD_INPUT));
}

// Right after ResetPin, the same service signs at once. A new service over the same folders and
// key cannot sign until CheckPin proves the password, so the proved password is held per service
// object.
TEST_F(KeyOperations, SigningUsesThePasswordProvedByCheckPin)
{
    ASSERT_EQ(service->ResetPin(kPin, tax, kInitialPassword, "changed-99"), "OK");
    EXPECT_FALSE(service->SignData(tax, 2, "x").starts_with("##"));

    ControlService fresh(paths, ControlSettings {}, std::make_unique<ScriptedKey>(key));
    EXPECT_EQ(fresh.SignData(tax, 2, "x"), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(fresh.CheckPin("wrong-one", tax), Error(ErrorKey::WRONG_PASSWORD));
    // An empty password is reported as WRONG_PASSWORD, not BAD_INPUT.
    EXPECT_EQ(fresh.CheckPin("", tax), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(fresh.CheckPin("changed-99", tax), "OK");
    EXPECT_FALSE(fresh.SignData(tax, 2, "x").starts_with("##"));
}

// The certificate's validity ended ten days ago. Import still accepts it, signing refuses it, and
// description still works.
TEST_F(KeyOperations, ExpiredCertificatesDoNotSign)
{
    HolderProfile expired;
    expired.taxId = "91350100EXPIRED01";
    expired.notBeforeDays = -400;
    expired.notAfterDays = -10;
    ASSERT_EQ(ImportSet(MakeCertificateSet(expired), expired.taxId), "OK");
    EXPECT_EQ(service->SignData(expired.taxId, 2, "x"), Error(ErrorKey::CERT_EXPIRED));
    // Still described, so that the assistant can show the expiry.
    EXPECT_FALSE(service->GetCertInfoEX(expired.taxId).starts_with("##"));
}

// With empty second and third arguments and a tax number, the envelope goes to the holder's
// encryption certificate. It opens with the encryption key but not with the signing pair. The
// password is optional: empty and correct both work, a wrong one is refused.
TEST_F(KeyOperations, EnvelopesToTheHoldersOrAGivenCertificate)
{
    const std::string data = "机密数据";
    std::string envelope = service->EncryptData(data, "", "", tax, "");
    ASSERT_FALSE(envelope.starts_with("##")) << envelope;
    EXPECT_EQ(OpenEnvelope(envelope, Set().encKeyDer, Set().encCertDer), data);
    EXPECT_FALSE(OpenEnvelope(envelope, Set().signKeyDer, Set().signCertDer));
    EXPECT_FALSE(service->EncryptData(data, "", "", tax, kInitialPassword).starts_with("##"));

    HolderProfile peer;
    peer.taxId = "PEER0001";
    TestCertificateSet other = MakeCertificateSet(peer);
    // With a PEM certificate and no tax number, the envelope goes to that certificate instead.
    std::string toPeer = service->EncryptData(data, "", CertificatePem(other.encCertDer), "", "");
    EXPECT_EQ(OpenEnvelope(toPeer, other.encKeyDer, other.encCertDer), data);

    // A non-empty second argument is refused. So is empty data. Text that is not a certificate
    // gives ENC_CERT_FORMAT, and an unknown tax number gives GET_CERT_FAILED.
    EXPECT_EQ(service->EncryptData(data, "/etc/passwd", "", tax, ""), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->EncryptData("", "", "", tax, ""), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->EncryptData(data, "", "not a certificate", tax, ""), Error(ErrorKey::ENC_CERT_FORMAT));
    EXPECT_EQ(service->EncryptData(data, "", "", tax, "wrong-pass"), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(service->EncryptData(data, "", "", "NOBODY", ""), Error(ErrorKey::GET_CERT_FAILED));
}

TEST_F(KeyOperations, ExportsCertificatesAndThePublicKey)
{
    // Id 1 returns the signing certificate and id 2 the encryption certificate, each
    // byte-identical to the imported DER.
    EXPECT_EQ(crypto::Base64DecodeText(service->GetCert(1, tax)), Set().signCertDer);
    EXPECT_EQ(crypto::Base64DecodeText(service->GetCert(2, tax)), Set().encCertDer);
    for (std::int16_t bad : { 0, 3, -1 })
        EXPECT_EQ(service->GetCert(bad, tax), Error(ErrorKey::BAD_INPUT)) << bad;

    auto cert = ReadCertificate(Set().signCertDer);
    unsigned char* der = nullptr;
    // i2d_PUBKEY allocates the buffer when `der` starts as null, and OPENSSL_free releases it. The
    // expected value is the signing key's SubjectPublicKeyInfo DER.
    int length = i2d_PUBKEY(X509_get0_pubkey(cert.get()), &der);
    std::string expected(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    EXPECT_EQ(crypto::Base64DecodeText(service->ExportPubKey(tax)), expected);
}

// GenKeyPair returns the new public key as Base64 SubjectPublicKeyInfo of the requested size. It
// writes the private key, encrypted under the given password, to NewPriKey.key in the tax number's
// folder.
TEST_F(KeyOperations, GeneratesKeyPairsKeptUnderTheirPassword)
{
    std::string publicKey = service->GenKeyPair("NEWHOLDER01", "key-pass-1", "1024");
    ASSERT_FALSE(publicKey.starts_with("##")) << publicKey;
    std::optional<std::string> spki = crypto::Base64DecodeText(publicKey);
    ASSERT_TRUE(spki);
    const auto* p = reinterpret_cast<const unsigned char*>(spki->data());
    EVP_PKEY* parsed = d2i_PUBKEY(nullptr, &p, static_cast<long>(spki->size()));
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(EVP_PKEY_get_bits(parsed), 1024);

    std::optional<std::string> stored
        = platform::ReadWholeFile(platform::JoinPath(CertFolder("NEWHOLDER01"), "NewPriKey.key"));
    ASSERT_TRUE(stored);
    PrivateKey key;
    EXPECT_EQ(PrivateKey::Read(*stored, "wrong", key), KeyReadResult::WRONG_PASSWORD);
    ASSERT_EQ(PrivateKey::Read(*stored, "key-pass-1", key), KeyReadResult::OK);
    // EVP_PKEY_eq returns 1 only if the stored private key belongs to the returned public key.
    EXPECT_EQ(EVP_PKEY_eq(key.Get(), parsed), 1);
    EVP_PKEY_free(parsed);
    // The half-made folder is no certificate set.
    EXPECT_EQ(service->GetCertInfoEX("NEWHOLDER01"), Error(ErrorKey::NO_CERTIFICATE));

    // 1024 is accepted, while 512, 2047, non-numeric text and an overflowing number are refused.
    // An empty password and a path-like tax number are refused as well.
    for (const char* bits : { "512", "2047", "abc", "99999999999" })
        EXPECT_EQ(service->GenKeyPair("NEWHOLDER02", "key-pass-1", bits), Error(ErrorKey::BAD_INPUT)) << bits;
    EXPECT_EQ(service->GenKeyPair("NEWHOLDER02", "", "1024"), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->GenKeyPair("../x", "key-pass-1", "1024"), Error(ErrorKey::BAD_INPUT));
}

} // namespace
} // namespace cacontrol::testing
