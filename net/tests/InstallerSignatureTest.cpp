// Detached installer signatures: keys and signatures made here with OpenSSL, checked by the verifier.
#include "net/InstallerSignature.h"

#include "crypto/OpenSslHandles.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace net;

namespace {

using Key = crypto::EvpKeyPtr;

// "RSA" makes a 2048-bit key and "EC" a P-256 key; any other kind, here "ED25519", is passed
// straight to EVP_PKEY_Q_keygen as the key type. SetUp asserts that the result is not null.
Key NewKey(const char* kind)
{
    const std::string name = kind;
    if (name == "RSA")
        return Key(EVP_RSA_gen(2048));
    if (name == "EC")
        return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, kind));
}

// Writes the public half as a PEM SubjectPublicKeyInfo into a memory BIO and returns the text.
std::string PublicPem(EVP_PKEY* key)
{
    const crypto::BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PUBKEY(bio.get(), key);
    return crypto::MemoryBioText(bio.get());
}

// Ed25519 signs the message itself, so no digest is given; RSA and EC sign over SHA-256. The first
// EVP_DigestSign call with a null buffer only reports the largest length; the resize after the
// second call trims ECDSA signatures, which can be shorter.
std::string Sign(EVP_PKEY* key, const std::string& content)
{
    crypto::MdCtxPtr context(EVP_MD_CTX_new());
    const bool pure = EVP_PKEY_get_base_id(key) == EVP_PKEY_ED25519;
    EXPECT_EQ(EVP_DigestSignInit(context.get(), nullptr, pure ? nullptr : EVP_sha256(), nullptr, key), 1);
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    EXPECT_EQ(EVP_DigestSign(context.get(), nullptr, &length, bytes, content.size()), 1);
    std::string signature(length, '\0');
    EXPECT_EQ(EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                  bytes, content.size()),
        1);
    signature.resize(length);
    return signature;
}

// Parameterized by key kind, so every check runs for ED25519, RSA and EC.
class InstallerSignatureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_key = NewKey(GetParam());
        ASSERT_TRUE(m_key);
        m_sandbox.WriteFile("setup", m_content);
        m_sandbox.WriteFile("setup.sig", Sign(m_key.get(), m_content));
    }

    SignatureCheck Check(const std::string& pem)
    {
        return VerifyInstallerSignature(m_sandbox.Path("setup"), m_sandbox.Path("setup.sig"), pem);
    }

    platform::testsupport::Sandbox m_sandbox;
    // The 3000 zero bytes in the middle make sure the content is not handled as a C string that
    // would stop at the first zero.
    std::string m_content = std::string("#!/bin/sh\nexit 0\n") + std::string(3000, '\0') + "tail";
    Key m_key;
};

} // namespace

TEST_P(InstallerSignatureTest, SignedFileVerifiesWithItsPublisherKeyOnly)
{
    EXPECT_EQ(Check(PublicPem(m_key.get())), SignatureCheck::VALID);
    Key other = NewKey(GetParam());
    // A fresh key of the same kind must give MISMATCH, not BAD_KEY: the PEM is well-formed but not
    // the signer's.
    EXPECT_EQ(Check(PublicPem(other.get())), SignatureCheck::MISMATCH);
}

TEST_P(InstallerSignatureTest, AnyChangedByteFailsTheCheck)
{
    const std::string pem = PublicPem(m_key.get());
    // Flipping the lowest bit at the first, middle and last byte each gives MISMATCH, and so does
    // one appended newline.
    for (std::size_t at : { std::size_t { 0 }, m_content.size() / 2, m_content.size() - 1 }) {
        std::string tampered = m_content;
        tampered[at] = static_cast<char>(tampered[at] ^ 0x01);
        m_sandbox.WriteFile("setup", tampered);
        EXPECT_EQ(Check(pem), SignatureCheck::MISMATCH) << "byte " << at;
    }
    m_sandbox.WriteFile("setup", m_content + "\n");
    EXPECT_EQ(Check(pem), SignatureCheck::MISMATCH);
}

// The name generator uses the key kind, so each instance is reported as Keys/…/ED25519, RSA or EC.
INSTANTIATE_TEST_SUITE_P(Keys, InstallerSignatureTest, ::testing::Values("ED25519", "RSA", "EC"),
    [](const auto& info) { return std::string(info.param); });

TEST(InstallerSignature, MissingPiecesAndBadKeysAreReported)
{
    platform::testsupport::Sandbox sandbox;
    Key key = NewKey("ED25519");
    const std::string pem = PublicPem(key.get());
    sandbox.WriteFile("setup", "content");
    sandbox.WriteFile("empty.sig", "");
    sandbox.WriteFile("long.sig", std::string(2000, 'x'));
    sandbox.WriteFile("setup.sig", Sign(key.get(), "content"));
    const std::string file = sandbox.Path("setup");
    const std::string signature = sandbox.Path("setup.sig");

    // A missing installer gives NO_FILE. A signature that is missing, empty or 2000 bytes long
    // gives NO_SIGNATURE. An empty PEM or a PEM whose body is not a key gives BAD_KEY.
    EXPECT_EQ(VerifyInstallerSignature(sandbox.Path("none"), signature, pem), SignatureCheck::NO_FILE);
    EXPECT_EQ(VerifyInstallerSignature(file, sandbox.Path("none.sig"), pem), SignatureCheck::NO_SIGNATURE);
    EXPECT_EQ(VerifyInstallerSignature(file, sandbox.Path("empty.sig"), pem), SignatureCheck::NO_SIGNATURE);
    EXPECT_EQ(VerifyInstallerSignature(file, sandbox.Path("long.sig"), pem), SignatureCheck::NO_SIGNATURE);
    EXPECT_EQ(VerifyInstallerSignature(file, signature, ""), SignatureCheck::BAD_KEY);
    EXPECT_EQ(VerifyInstallerSignature(
                  file, signature, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"),
        SignatureCheck::BAD_KEY);
    // A truncated signature is a mismatch, not a crash.
    sandbox.WriteFile("short.sig", Sign(key.get(), "content").substr(0, 10));
    EXPECT_EQ(VerifyInstallerSignature(file, sandbox.Path("short.sig"), pem), SignatureCheck::MISMATCH);
    EXPECT_EQ(VerifyInstallerSignature(file, signature, pem), SignatureCheck::VALID);
}
