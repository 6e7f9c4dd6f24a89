// Test certificates and archives.
#include "TestCerts.h"

#include "crypto/OpenSslHandles.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unzip.h>
#include <zip.h>

#include <random>
#include <stdexcept>

namespace certs::test {
namespace {

EVP_PKEY* TestKey()
{
    static EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    return key;
}

std::string Der(const unsigned char* data, int length)
{
    return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
}

// DER of one string value of the given universal tag (a UTF8String holding the tax number, for example).
std::string StringDer(int tag, const std::string& value)
{
    std::string der(1, static_cast<char>(tag));
    const std::size_t n = value.size();
    if (n >= 256) {
        der.push_back(static_cast<char>(0x82));
        der.push_back(static_cast<char>(n >> 8));
    } else if (n >= 128) {
        der.push_back(static_cast<char>(0x81));
    }
    der.push_back(static_cast<char>(n & 0xFF));
    return der + value;
}

void AddExtension(X509* cert, const char* oid, const std::string& value)
{
    ASN1_OBJECT* object = OBJ_txt2obj(oid, 1);
    ASN1_OCTET_STRING* data = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(
        data, reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    X509_EXTENSION* extension = X509_EXTENSION_create_by_OBJ(nullptr, object, 0, data);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    ASN1_OCTET_STRING_free(data);
    ASN1_OBJECT_free(object);
}

std::string EntryBytes(const NameEntry& entry)
{
    if (entry.stringType != V_ASN1_BMPSTRING)
        return entry.value;
    std::string bytes;
    for (char16_t unit : platform::Utf8ToUtf16(entry.value)) {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

std::string BuildDer(const CertSpec& spec, std::size_t padding)
{
    const crypto::X509Ptr cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_NAME* name = X509_get_subject_name(cert.get());
    for (const NameEntry& entry : spec.subject) {
        const std::string bytes = EntryBytes(entry);
        X509_NAME_ENTRY* created = X509_NAME_ENTRY_create_by_NID(nullptr, entry.nid, entry.stringType,
            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        X509_NAME_add_entry(name, created, -1, 0);
        X509_NAME_ENTRY_free(created);
    }
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), TestKey());

    const std::string taxValue = StringDer(V_ASN1_UTF8STRING, spec.taxId);
    const std::string paddingValue = StringDer(V_ASN1_OCTET_STRING, std::string(padding, 'P'));
    if (spec.taxPlace == CertSpec::TaxPlace::FIRST)
        AddExtension(cert.get(), kTaxIdOidText, taxValue);
    AddExtension(cert.get(), "1.2.3.4.5.6", paddingValue);
    if (spec.taxPlace == CertSpec::TaxPlace::LATER)
        AddExtension(cert.get(), kTaxIdOidText, taxValue);

    if (X509_sign(cert.get(), TestKey(), nullptr) <= 0)
        throw std::runtime_error("signing the test certificate failed");
    unsigned char* out = nullptr;
    const int length = i2d_X509(cert.get(), &out);
    std::string der = Der(out, length);
    OPENSSL_free(out);
    return der;
}

} // namespace

std::vector<NameEntry> DefaultSubject(const std::string& commonName)
{
    return { { NID_countryName, V_ASN1_PRINTABLESTRING, "CN" },
        { NID_commonName, V_ASN1_UTF8STRING, commonName } };
}

std::string MakeCertDer(const CertSpec& spec)
{
    std::string der = BuildDer(spec, 8);
    if (spec.derSize == 0)
        return der;
    // Length fields grow by steps; walk the padding until the size is exact.
    std::size_t padding = 8 + (spec.derSize > der.size() ? spec.derSize - der.size() : 0);
    for (int tries = 0; tries < 16; ++tries) {
        der = BuildDer(spec, padding);
        if (der.size() == spec.derSize)
            return der;
        padding = der.size() > spec.derSize ? padding - 1 : padding + 1;
    }
    throw std::runtime_error("cannot reach the requested certificate size");
}

std::string DerToPem(const std::string& der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    const crypto::X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    const crypto::BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert.get());
    return crypto::MemoryBioText(bio.get());
}

void WriteCertSet(const std::string& folder, const std::string& encCert, std::size_t keyBytes)
{
    platform::MakeDirs(folder);
    std::string key = "-----BEGIN PRIVATE KEY-----\n";
    key.resize(keyBytes, 'K');
    platform::ReplaceFileAtomically(platform::JoinPath(folder, "EncCert.cer"), encCert);
    platform::ReplaceFileAtomically(platform::JoinPath(folder, "EncPriKey.key"), key);
    platform::ReplaceFileAtomically(platform::JoinPath(folder, "SignCert.cer"), encCert);
    platform::ReplaceFileAtomically(platform::JoinPath(folder, "SignPriKey.key"), key);
}

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    const std::string path = platform::JoinPath(
        platform::TempDir(), "certs-test-" + std::to_string(std::random_device {}()) + ".zip");
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& [name, content] : entries) {
        zip_fileinfo info {};
        zipOpenNewFileInZip64(
            zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::string bytes = platform::ReadWholeFile(path).value_or("");
    platform::RemoveFile(path);
    return bytes;
}

std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return entries;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        std::string content(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
        unzCloseCurrentFile(zip);
        entries.emplace_back(name, content);
    }
    unzClose(zip);
    return entries;
}

std::string Base64(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace certs::test
