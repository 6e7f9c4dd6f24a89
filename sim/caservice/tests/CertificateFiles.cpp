// Reading archives and certificates with minizip and OpenSSL directly.
#include "CertificateFiles.h"

#include "platform/FileIo.h"

#include <minizip/unzip.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace caservice::tests {

// Decodes Base64, unpacks a ZIP archive into a map from entry name to content, and reads
// certificates, encrypted keys, the subject commonName and extension bytes out of DER data. Unzip
// needs a writable scratch path because minizip reads the archive from a file. ExtensionValue
// expects an index that ExtensionIndex returned as non-negative.
std::string DecodeBase64(const std::string& text)
{
    // EVP_DecodeBlock writes at most three bytes for every four characters, so a buffer the size
    // of the text is large enough.
    std::string bytes(text.size(), '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // A negative length means the text did not decode, and the result is then empty.
    if (length < 0)
        return {};
    // EVP_DecodeBlock counts padded positions as zero bytes, so up to two trailing '=' are taken
    // off the length. For example, "TWE=" decodes to three bytes and is cut to two.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it)
        ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

std::optional<std::map<std::string, std::string>> Unzip(
    const std::string& bytes, const std::string& scratchFile)
{
    // minizip opens archives by path, so the bytes are first written to the scratch file. A failed
    // write gives nothing.
    if (!platform::ReplaceFileAtomically(scratchFile, bytes))
        return std::nullopt;
    unzFile zip = unzOpen64(scratchFile.c_str());
    if (!zip)
        return std::nullopt;
    std::map<std::string, std::string> entries;
    bool ok = true;
    // The loop ends at the first failed entry, or when unzGoToNextFile reports that no entry
    // follows the last one.
    for (int rc = unzGoToFirstFile(zip); ok && rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info64 info;
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK
            && unzOpenCurrentFile(zip) == UNZ_OK;
        // The buffer is sized from the declared uncompressed size, and the read must fill it
        // exactly for the entry to count.
        std::string content(static_cast<std::size_t>(info.uncompressed_size), '\0');
        ok = ok
            && unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()))
                == static_cast<int>(content.size());
        // The close comes first so that short-circuit evaluation never skips it after a failed
        // read. A CRC mismatch reported at close also fails the archive.
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
        // A duplicate name keeps the later content. One failed entry discards the whole map below.
        entries[name] = content;
    }
    unzClose(zip);
    if (!ok)
        return std::nullopt;
    return entries;
}

crypto::X509Ptr ParseDer(const std::string& der)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_X509 advances the pointer it is given, which is why a local copy is passed. Bytes that
    // do not parse leave the handle null.
    return crypto::X509Ptr(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
}

crypto::EvpKeyPtr DecryptKey(const std::string& der, const std::string& password)
{
    // With no callback, d2i_PKCS8PrivateKey_bio takes the last argument as the passphrase.
    const crypto::BioPtr bio = crypto::ReadBio(der);
    return crypto::EvpKeyPtr(
        d2i_PKCS8PrivateKey_bio(bio.get(), nullptr, nullptr, const_cast<char*>(password.c_str())));
}

std::pair<std::string, int> CommonName(X509* certificate)
{
    X509_NAME* subject = X509_get_subject_name(certificate);
    // Only the first commonName is read, and a type of -1 marks a subject without one.
    const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (index < 0)
        return { {}, -1 };
    ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index));
    // The length comes from the ASN.1 string rather than a terminator, so embedded zero bytes stay
    // in the name.
    return { std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                 static_cast<std::size_t>(ASN1_STRING_length(value))),
        ASN1_STRING_type(value) };
}

int ExtensionIndex(X509* certificate, const char* oid)
{
    // The 1 makes OBJ_txt2obj accept only the dotted numeric form, not short or long names. The
    // object is freed once the lookup is done.
    ASN1_OBJECT* object = OBJ_txt2obj(oid, 1);
    const int index = X509_get_ext_by_OBJ(certificate, object, -1);
    ASN1_OBJECT_free(object);
    return index;
}

std::string ExtensionValue(X509* certificate, int index)
{
    // The bytes returned are the extension's stored DER contents, not decoded further.
    ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(X509_get_ext(certificate, index));
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
        static_cast<std::size_t>(ASN1_STRING_length(value)));
}

} // namespace caservice::tests
