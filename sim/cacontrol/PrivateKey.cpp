// PKCS#8 reading and writing with OpenSSL.
#include "PrivateKey.h"

#include "crypto/Base64.h"
#include "crypto/Wipe.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>

namespace cacontrol {
namespace {

// Upper bound on the input; anything larger is rejected as malformed before any parsing.
constexpr std::size_t kMaxKeyBytes = 64 * 1024;

// OpenSSL passphrase callback: copies the password handed over through `user` without a
// terminating NUL and returns its length, or -1 when it does not fit in `size`, which OpenSSL
// takes as failure.
int PasswordCallback(char* buffer, int size, int, void* user)
{
    const auto* password = static_cast<const std::string*>(user);
    if (password->size() > static_cast<std::size_t>(size))
        return -1;
    password->copy(buffer, password->size());
    return static_cast<int>(password->size());
}

KeyReadResult ReadPem(std::string_view pem, const std::string& password, crypto::EvpKeyPtr& key)
{
    crypto::BioPtr bio = crypto::ReadBio(pem);
    key.reset(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, PasswordCallback, const_cast<std::string*>(&password)));
    if (key)
        return KeyReadResult::OK;
    // PEM_read_bio_PrivateKey gives no separate reason, so a PEM text marked as encrypted is
    // reported as a wrong password and any other failure as malformed.
    return pem.find("ENCRYPTED") != std::string_view::npos ? KeyReadResult::WRONG_PASSWORD
                                                           : KeyReadResult::MALFORMED;
}

// DER followed by nothing but zero padding (key files on a token keep their created size).
bool EndsAt(const unsigned char* p, std::string_view der)
{
    const auto* end = reinterpret_cast<const unsigned char*>(der.data() + der.size());
    for (; p < end; ++p)
        if (*p != 0)
            return false;
    return true;
}

KeyReadResult ReadDer(std::string_view der, const std::string& password, crypto::EvpKeyPtr& key)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(der.data());
    const unsigned char* p = begin;
    // EncryptedPrivateKeyInfo is tried first; it only counts when the whole input, up to zero
    // padding, is that one structure.
    if (X509_SIG* sealed = d2i_X509_SIG(nullptr, &p, static_cast<long>(der.size()));
        sealed != nullptr && EndsAt(p, der)) {
        PKCS8_PRIV_KEY_INFO* info
            = PKCS8_decrypt(sealed, password.c_str(), static_cast<int>(password.size()));
        X509_SIG_free(sealed);
        // A sealed key that does not decrypt is put down to the password.
        if (info == nullptr)
            return KeyReadResult::WRONG_PASSWORD;
        key.reset(EVP_PKCS82PKEY(info));
        PKCS8_PRIV_KEY_INFO_free(info);
        return key ? KeyReadResult::OK : KeyReadResult::MALFORMED;
    } else {
        // Releases a structure that decoded but was followed by other bytes.
        X509_SIG_free(sealed);
    }
    // d2i advanced `p`, so it is rewound for the second attempt; d2i_AutoPrivateKey takes plain
    // PKCS#8 or a type-specific key.
    p = begin;
    key.reset(d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size())));
    return key && EndsAt(p, der) ? KeyReadResult::OK : KeyReadResult::MALFORMED;
}

} // namespace

KeyReadResult PrivateKey::Read(std::string_view bytes, std::string_view password, PrivateKey& out)
{
    // Checking for empty first also keeps bytes[0] below in range.
    if (bytes.empty() || bytes.size() > kMaxKeyBytes)
        return KeyReadResult::MALFORMED;
    std::string pass(password);
    crypto::EvpKeyPtr key;
    KeyReadResult result = KeyReadResult::MALFORMED;
    // The format is chosen by content: a PEM header anywhere, else a first byte 0x30 (the ASN.1
    // SEQUENCE tag a DER key starts with), else Base64 text of DER.
    if (bytes.find("-----BEGIN") != std::string_view::npos)
        result = ReadPem(bytes, pass, key);
    else if (static_cast<unsigned char>(bytes[0]) == 0x30)
        result = ReadDer(bytes, pass, key);
    else if (std::optional<std::string> der = crypto::Base64DecodeText(bytes); der && !der->empty())
        result = ReadDer(*der, pass, key);
    // The password copy is wiped and the OpenSSL error queue cleared whatever the outcome.
    crypto::Wipe(pass);
    ERR_clear_error();
    // `out` keeps its old key unless the read succeeds.
    if (result == KeyReadResult::OK)
        out.m_key = std::move(key);
    return result;
}

PrivateKey PrivateKey::Generate(unsigned rsaBits)
{
    PrivateKey key;
    // EVP_RSA_gen returns null on failure, which leaves the key empty for IsEmpty to report.
    key.m_key = crypto::EvpKeyPtr(EVP_RSA_gen(rsaBits));
    return key;
}

std::string PrivateKey::EncryptedDer(std::string_view password) const
{
    if (!m_key)
        return {};
    // std::string keeps a terminating NUL, so pass.data() can serve as the C-string passphrase
    // OpenSSL takes through the last argument when no key string or callback is given.
    std::string pass(password);
    crypto::BioPtr bio(BIO_new(BIO_s_mem()));
    int ok = i2d_PKCS8PrivateKey_bio(
        bio.get(), m_key.get(), EVP_aes_256_cbc(), nullptr, 0, nullptr, pass.data());
    crypto::Wipe(pass);
    return ok == 1 ? crypto::MemoryBioText(bio.get()) : std::string();
}

std::string PrivateKey::PublicKeyDer() const
{
    // DerOf yields an empty string for an empty key.
    return crypto::DerOf(i2d_PUBKEY, m_key.get());
}

bool PrivateKey::Matches(X509* certificate) const
{
    // Also false for an empty key or a null certificate.
    return m_key && certificate != nullptr && X509_check_private_key(certificate, m_key.get()) == 1;
}

} // namespace cacontrol
