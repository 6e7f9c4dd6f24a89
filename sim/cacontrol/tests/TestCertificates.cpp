// OpenSSL certificate generation for the tests.
#include "TestCertificates.h"

#include "crypto/Base64.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace cacontrol::testing {
namespace {

// Builds certificate sets with OpenSSL for the tests and converts keys and certificates between
// DER, encrypted DER, PEM and Base64. MakeCertificateSet makes three P-256 keys and has Issue
// build a signing and an encryption certificate, both signed with the third key. It copies both
// certificates and both keys out as DER strings, then frees every OpenSSL object. The readers
// decode DER into shared pointers that free the object. EncryptKey, CertificatePem and KeyPem go
// through those readers first, so each of them takes the DER that MakeCertificateSet makes. The
// memory-BIO helpers copy the BIO's bytes into a string before the caller frees the BIO.
std::string BioText(BIO* bio)
{
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::string KeyDer(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    // A null cipher writes the key as plain PKCS#8 DER, the form the TestCertificateSet key fields
    // hold and ReadPlainKey reads.
    i2d_PKCS8PrivateKey_bio(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::string der = BioText(bio);
    BIO_free(bio);
    return der;
}

std::string CertDer(X509* cert)
{
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, so the bytes are copied into the
    // string and the buffer is released with OPENSSL_free.
    int length = i2d_X509(cert, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return out;
}

void AddTaxExtension(X509* cert, const std::string& taxId)
{
    // The extension value is built in two layers: the tax ID becomes a UTF8String, that string is
    // DER-encoded, and the DER is wrapped in the OCTET STRING the extension carries.
    ASN1_UTF8STRING* value = ASN1_UTF8STRING_new();
    ASN1_STRING_set(value, taxId.data(), static_cast<int>(taxId.size()));
    unsigned char* der = nullptr;
    int length = i2d_ASN1_UTF8STRING(value, &der);
    ASN1_OCTET_STRING* octets = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(octets, der, length);
    // The final 1 makes OpenSSL accept only the dotted numeric form, not a short or long name.
    ASN1_OBJECT* oid = OBJ_txt2obj("1.3.6.1.4.1.5315.100.5.3", 1);
    // Criticality 0 marks the extension non-critical.
    X509_EXTENSION* extension = X509_EXTENSION_create_by_OBJ(nullptr, oid, 0, octets);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    ASN1_OBJECT_free(oid);
    ASN1_OCTET_STRING_free(octets);
    OPENSSL_free(der);
    ASN1_UTF8STRING_free(value);
}

// keyUsage 0 gives a digitalSignature certificate and any other value an encipherment one; both
// certificates of a set share the holder's names, dates and tax extension.
X509* Issue(EVP_PKEY* subjectKey, EVP_PKEY* caKey, const HolderProfile& holder, long serial, int keyUsage)
{
    X509* cert = X509_new();
    // Version value 2 means X.509 v3, which the extensions added below need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Days become seconds from now: the default profile's -1 and 365 give a validity from one day
    // ago to a year ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), holder.notBeforeDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), holder.notAfterDays * 86400);
    X509_set_pubkey(cert, subjectKey);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(
        subject, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("CN"), -1, -1, 0);
    // The common name is added as a UTF8String entry from its raw bytes, so a non-ASCII name such
    // as the default one keeps its UTF-8 encoding.
    X509_NAME_ENTRY* cn = X509_NAME_ENTRY_create_by_NID(nullptr, NID_commonName, V_ASN1_UTF8STRING,
        reinterpret_cast<const unsigned char*>(holder.commonName.data()),
        static_cast<int>(holder.commonName.size()));
    X509_NAME_add_entry(subject, cn, -1, 0);
    X509_NAME_ENTRY_free(cn);
    X509_NAME* issuer = X509_get_issuer_name(cert);
    X509_NAME_add_entry_by_txt(
        issuer, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Velmora Test CA"), -1, -1, 0);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate stands as both issuer and subject in the extension context; the key usage
    // extension needs neither.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* usage = X509V3_EXT_conf_nid(nullptr, &context, NID_key_usage,
        keyUsage == 0 ? "digitalSignature" : "keyEncipherment,dataEncipherment");
    X509_add_ext(cert, usage, -1);
    X509_EXTENSION_free(usage);
    if (holder.withTaxExtension)
        AddTaxExtension(cert, holder.taxId);
    if (X509_sign(cert, caKey, EVP_sha256()) <= 0)
        throw std::runtime_error("X509_sign failed");
    return cert;
}

} // namespace

TestCertificateSet MakeCertificateSet(const HolderProfile& holder)
{
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* signKey = EVP_EC_gen("P-256");
    EVP_PKEY* encKey = EVP_EC_gen("P-256");
    // The fixed serials 0x5A01 and 0x5A02 tell the two certificates apart. Each call makes a fresh
    // CA key, so sets from different calls never share an issuer key.
    X509* sign = Issue(signKey, caKey, holder, 0x5A01, 0);
    X509* enc = Issue(encKey, caKey, holder, 0x5A02, 1);
    TestCertificateSet set { CertDer(sign), KeyDer(signKey), CertDer(enc), KeyDer(encKey) };
    X509_free(sign);
    X509_free(enc);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(signKey);
    EVP_PKEY_free(encKey);
    return set;
}

std::shared_ptr<EVP_PKEY> ReadPlainKey(const std::string& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    return std::shared_ptr<EVP_PKEY>(
        d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size())), EVP_PKEY_free);
}

std::shared_ptr<X509> ReadCertificate(const std::string& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    return std::shared_ptr<X509>(d2i_X509(nullptr, &p, static_cast<long>(der.size())), X509_free);
}

// Encrypts with AES-128-CBC. The password goes in as the callback argument, which OpenSSL's
// default password callback takes as the passphrase when no callback is given.
std::string EncryptKey(const std::string& plainDer, const std::string& password)
{
    std::shared_ptr<EVP_PKEY> key = ReadPlainKey(plainDer);
    BIO* bio = BIO_new(BIO_s_mem());
    i2d_PKCS8PrivateKey_bio(
        bio, key.get(), EVP_aes_128_cbc(), nullptr, 0, nullptr, const_cast<char*>(password.c_str()));
    std::string der = BioText(bio);
    BIO_free(bio);
    return der;
}

std::string CertificatePem(const std::string& der)
{
    std::shared_ptr<X509> cert = ReadCertificate(der);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert.get());
    std::string pem = BioText(bio);
    BIO_free(bio);
    return pem;
}

// Writes unencrypted PKCS#8 PEM, unlike EncryptKey.
std::string KeyPem(const std::string& plainDer)
{
    std::shared_ptr<EVP_PKEY> key = ReadPlainKey(plainDer);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PKCS8PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::string pem = BioText(bio);
    BIO_free(bio);
    return pem;
}

std::string Base64(const std::string& bytes)
{
    return crypto::Base64Encode(bytes);
}

} // namespace cacontrol::testing
