// Issuing X.509 certificate sets with OpenSSL: RSA keys, the tax-number extension, PKCS#8 keys.
#include "CertificateAuthority.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <ctime>

namespace caservice {
namespace {

// Runs a small certificate authority on disk and issues holder certificate pairs from it. Open
// loads the authority's RSA key and self-signed certificate from one PEM file in the given folder,
// creating them first with Create when the file is missing. It rejects a key and certificate that
// don't belong together. Issue needs that loaded state. For each of two usages it makes a fresh
// 2048-bit RSA key and a certificate from NewCertificate, names the authority as issuer, adds
// extensions and signs with the authority key. It stores the certificate DER and the encrypted
// PKCS#8 key DER in a CertificateSet. The helpers chain their OpenSSL steps with && and stop at
// the first failure.
constexpr int kKeyBits = 2048;
constexpr const char* kAuthorityFile = "authority.pem";
constexpr const char* kAuthorityCertificate = "ca.cer";
constexpr const char* kAuthorityName = "NorvaleVelmoraCA Demo Root";
constexpr std::int64_t kDay = 24 * 60 * 60;

crypto::EvpKeyPtr NewKey()
{
    return crypto::EvpKeyPtr(EVP_RSA_gen(kKeyBits));
}

bool AddNameEntry(X509_NAME* name, int nid, int type, const std::string& value)
{
    // The length is passed explicitly, so the value needs no terminating zero and its UTF-8 bytes
    // go in unchanged; -1 and 0 append the entry as a new RDN at the end.
    return X509_NAME_add_entry_by_NID(name, nid, type, reinterpret_cast<const unsigned char*>(value.data()),
               static_cast<int>(value.size()), -1, 0)
        == 1;
}

bool AddExtension(X509* certificate, X509V3_CTX* context, int nid, const char* value)
{
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
    // A null extension, from value text OpenSSL rejects, counts as failure; X509_EXTENSION_free
    // accepts null, so the free runs on both paths.
    const bool ok = extension && X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

// The extension's value is the DER of a UTF8String holding the tax number, so the value's first two bytes
// are the string's tag and length.
bool AddTaxNumber(X509* certificate, const std::string& taxNumber)
{
    ASN1_OBJECT* object = OBJ_txt2obj(kTaxNumberOid, 1);
    ASN1_UTF8STRING* text = ASN1_UTF8STRING_new();
    ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
    unsigned char* der = nullptr;
    bool ok = object && text && value
        && ASN1_STRING_set(text, taxNumber.data(), static_cast<int>(taxNumber.size())) == 1;
    // Each step runs only if the earlier ones succeeded; every object is freed at the end whether
    // used or not, and the freeing calls accept null.
    const int length = ok ? i2d_ASN1_UTF8STRING(text, &der) : -1;
    ok = length > 0 && ASN1_OCTET_STRING_set(value, der, length) == 1;
    X509_EXTENSION* extension = ok ? X509_EXTENSION_create_by_OBJ(nullptr, object, 0, value) : nullptr;
    ok = extension && X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    OPENSSL_free(der);
    ASN1_OCTET_STRING_free(value);
    ASN1_UTF8STRING_free(text);
    ASN1_OBJECT_free(object);
    return ok;
}

// A certificate with a random positive serial, the validity and the subject; issuer and extensions follow.
crypto::X509Ptr NewCertificate(EVP_PKEY* key, std::int64_t notBefore, std::int64_t notAfter,
    const std::string& commonName, const char* organisation)
{
    crypto::X509Ptr certificate(X509_new());
    unsigned char serial[16];
    BIGNUM* number = nullptr;
    bool ok = certificate && RAND_bytes(serial, sizeof serial) == 1;
    // Clearing the top bit of the first byte keeps the 128-bit big-endian serial positive; a first
    // byte of 0xC3, for example, becomes 0x43.
    serial[0] &= 0x7F;
    ok = ok && (number = BN_bin2bn(serial, sizeof serial, nullptr)) != nullptr
        && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get())) != nullptr;
    BN_free(number);
    X509_NAME* subject = ok ? X509_get_subject_name(certificate.get()) : nullptr;
    ok = ok && X509_set_version(certificate.get(), 2) == 1
        && ASN1_TIME_set(X509_getm_notBefore(certificate.get()), static_cast<time_t>(notBefore))
        && ASN1_TIME_set(X509_getm_notAfter(certificate.get()), static_cast<time_t>(notAfter))
        && X509_set_pubkey(certificate.get(), key) == 1
        && AddNameEntry(subject, NID_countryName, V_ASN1_PRINTABLESTRING, "CN")
        && (!organisation || AddNameEntry(subject, NID_organizationName, V_ASN1_UTF8STRING, organisation))
        && AddNameEntry(subject, NID_commonName, V_ASN1_UTF8STRING, commonName);
    // On any failure the partly built certificate is dropped and null is returned.
    return ok ? std::move(certificate) : nullptr;
}

std::string CertificateDer(X509* certificate)
{
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    // A failed encoding gives an empty string, which Issue treats as failure.
    std::string bytes = length > 0
        ? std::string(reinterpret_cast<char*>(der), static_cast<std::size_t>(length))
        : std::string();
    OPENSSL_free(der);
    return bytes;
}

std::string EncryptedKeyDer(EVP_PKEY* key, const std::string& password)
{
    crypto::BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio
        || i2d_PKCS8PrivateKey_bio(bio.get(), key, EVP_aes_256_cbc(), password.data(),
               static_cast<int>(password.size()), nullptr, nullptr)
            != 1)
        return {};
    return crypto::MemoryBioText(bio.get());
}

} // namespace

bool CertificateAuthority::Open(const std::string& folder)
{
    const std::string file = platform::JoinPath(folder, kAuthorityFile);
    // Create runs only when no authority file exists; an existing but unreadable file is not
    // replaced and fails below instead.
    if (!platform::FileExists(file) && !Create(file))
        return false;
    std::optional<std::string> pem = platform::ReadFileNoFollow(file, 64 * 1024);
    // The file holds the key PEM followed by the certificate PEM. Both are read from the same BIO
    // in that order, the order Create writes them.
    crypto::BioPtr bio = pem ? crypto::ReadBio(*pem) : nullptr;
    if (bio) {
        m_key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
        m_certificate.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    }
    // X509_check_private_key confirms that the certificate's public key belongs to the loaded
    // private key.
    if (!m_key || !m_certificate || X509_check_private_key(m_certificate.get(), m_key.get()) != 1) {
        m_error = "unreadable authority in " + file;
        return false;
    }
    return true;
}

bool CertificateAuthority::Create(const std::string& file)
{
    const std::int64_t now = std::time(nullptr);
    crypto::EvpKeyPtr key = NewKey();
    crypto::X509Ptr certificate = key
        ? NewCertificate(key.get(), now - kDay, now + 20 * 365 * kDay, kAuthorityName, "NorvaleVelmoraCA")
        : nullptr;
    bool ok
        = certificate && X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
    X509V3_CTX context;
    if (ok) {
        // The certificate is both issuer and subject in the context, so its subject key identifier
        // comes from its own key.
        X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
        ok = AddExtension(certificate.get(), &context, NID_basic_constraints, "critical,CA:TRUE")
            && AddExtension(certificate.get(), &context, NID_key_usage, "critical,keyCertSign,cRLSign")
            && AddExtension(certificate.get(), &context, NID_subject_key_identifier, "hash")
            && X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0;
    }
    crypto::BioPtr keyPem(BIO_new(BIO_s_mem()));
    crypto::BioPtr certificatePem(BIO_new(BIO_s_mem()));
    ok = ok && keyPem && certificatePem
        && PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1
        && PEM_write_bio_X509(certificatePem.get(), certificate.get()) == 1;
    const std::string folder = platform::DirName(file);
    ok = ok && platform::MakeDirs(folder)
        && platform::ReplaceSecretFile(
            file, crypto::MemoryBioText(keyPem.get()) + crypto::MemoryBioText(certificatePem.get()))
        && platform::ReplaceFileAtomically(
            platform::JoinPath(folder, kAuthorityCertificate), crypto::MemoryBioText(certificatePem.get()));
    if (!ok)
        m_error = "cannot create the authority in " + folder;
    return ok;
}

std::optional<CertificateSet> CertificateAuthority::Issue(const std::string& taxNumber,
    const std::string& companyName, std::int64_t notBefore, std::int64_t notAfter,
    const std::string& keyPassword)
{
    // Issue refuses to run before a successful Open.
    if (!m_key || !m_certificate)
        return std::nullopt;
    struct Usage {
        std::string* certificate;
        std::string* key;
        const char* keyUsage;
        const char* extendedUsage;
    };
    CertificateSet set;
    // The signing certificate gets signature and non-repudiation usage, and the encryption
    // certificate gets encipherment and key agreement. Key usage is critical in both; the extended
    // usage is not.
    const Usage usages[] = {
        { &set.signCert, &set.signKey, "critical,digitalSignature,nonRepudiation",
            "clientAuth,emailProtection" },
        { &set.encCert, &set.encKey, "critical,keyEncipherment,dataEncipherment,keyAgreement",
            "emailProtection" },
    };
    for (const Usage& usage : usages) {
        crypto::EvpKeyPtr key = NewKey();
        crypto::X509Ptr certificate
            = key ? NewCertificate(key.get(), notBefore, notAfter, companyName, nullptr) : nullptr;
        bool ok = certificate
            && X509_set_issuer_name(certificate.get(), X509_get_subject_name(m_certificate.get())) == 1;
        X509V3_CTX context;
        if (ok) {
            // With the authority certificate as issuer in the context, keyid:always copies the
            // subject key identifier that Create gave the authority into the authority key
            // identifier.
            X509V3_set_ctx(&context, m_certificate.get(), certificate.get(), nullptr, nullptr, 0);
            // The tax number comes after the usual extensions, never first.
            ok = AddExtension(certificate.get(), &context, NID_basic_constraints, "critical,CA:FALSE")
                && AddExtension(certificate.get(), &context, NID_key_usage, usage.keyUsage)
                && AddExtension(certificate.get(), &context, NID_ext_key_usage, usage.extendedUsage)
                && AddExtension(certificate.get(), &context, NID_subject_key_identifier, "hash")
                && AddExtension(certificate.get(), &context, NID_authority_key_identifier, "keyid:always")
                && AddTaxNumber(certificate.get(), taxNumber)
                && X509_sign(certificate.get(), m_key.get(), EVP_sha256()) > 0;
        }
        // A failure on the second usage discards the first one already filled in; a set is only
        // returned whole.
        if (!ok)
            return std::nullopt;
        *usage.certificate = CertificateDer(certificate.get());
        *usage.key = EncryptedKeyDer(key.get(), keyPassword);
        if (usage.certificate->empty() || usage.key->empty())
            return std::nullopt;
    }
    return set;
}

} // namespace caservice
