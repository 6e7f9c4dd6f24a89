// The tax-number extension and the subject's common name of a parsed certificate.
#include "CertFields.h"

#include "CertReader.h"

#include "platform/Text.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <optional>

namespace certs {
namespace {

// Extension texts longer than 200 characters are cut to this length.
constexpr std::size_t kMaxExtensionText = 200;
constexpr const char* kTaxIdOid = "1.3.6.1.4.1.5315.100.5.3";

X509Ptr Parse(std::string_view bytes)
{
    X509Ptr cert = getX509(bytes);
    // The failure is printed to standard output; the caller gets a null pointer.
    if (!cert)
        std::printf("getX509 error\n");
    return cert;
}

std::string ExtensionText(X509_EXTENSION* extension)
{
    std::string text;
    // OpenSSL's printed form is preferred. If printing fails or yields nothing, the raw bytes are
    // used instead.
    if (const crypto::BioPtr bio { BIO_new(BIO_s_mem()) };
        bio && X509V3_EXT_print(bio.get(), extension, 0, 0) == 1)
        text = crypto::MemoryBioText(bio.get());
    if (text.empty()) {
        const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(extension);
        const unsigned char* bytes = ASN1_STRING_get0_data(value);
        for (int i = 0; i < ASN1_STRING_length(value); ++i) {
            const unsigned char c = bytes[i];
            // In the raw form, printable ASCII, CR and LF are kept and every other byte becomes
            // '.'.
            text.push_back((c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n' ? static_cast<char>(c) : '.');
        }
    }
    if (text.size() > kMaxExtensionText)
        text.resize(kMaxExtensionText);
    return text;
}

// The entry's value in the program's code page; std::nullopt for a string type the reader refuses.
std::optional<std::string> EntryText(const ASN1_STRING* value)
{
    const unsigned char* data = ASN1_STRING_get0_data(value);
    const std::size_t length = static_cast<std::size_t>(ASN1_STRING_length(value));
    switch (ASN1_STRING_type(value)) {
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_UTF8STRING:
        // PRINTABLESTRING and UTF8STRING bytes are returned unchanged.
        return std::string(reinterpret_cast<const char*>(data), length);
    case V_ASN1_BMPSTRING: {
        std::u16string units;
        // A BMPSTRING is read as big-endian UTF-16 pairs; an odd last byte is dropped.
        for (std::size_t i = 0; i + 1 < length; i += 2)
            units.push_back(static_cast<char16_t>((data[i] << 8) | data[i + 1]));
        return platform::Utf16ToUtf8(units);
    }
    default:
        // Any other string type makes ReadCertCompanyName fail with 123.
        return std::nullopt;
    }
}

} // namespace

int ReadCertTaxId(std::string_view bytes, std::string& taxId)
{
    X509Ptr cert = Parse(bytes);
    if (!cert)
        return -1;
    ASN1_OBJECT* wanted = OBJ_txt2obj(kTaxIdOid, 1);
    if (!wanted)
        return -1;
    X509_EXTENSION* found = nullptr;
    const int count = X509_get_ext_count(cert.get());
    for (int i = 1; i < count && !found; ++i) {
        X509_EXTENSION* extension = X509_get_ext(cert.get(), i);
        // OBJ_cmp returns 0 for the same OID; the first match ends the loop.
        if (OBJ_cmp(X509_EXTENSION_get_object(extension), wanted) == 0)
            found = extension;
    }
    // Freed whether or not a match was found, before any early return.
    ASN1_OBJECT_free(wanted);
    if (!found)
        return -1;
    const std::string text = ExtensionText(found);
    // The extension text is printed to standard output.
    std::printf("value = %s\n", text.c_str());
    // The first two characters are the tag and length of the string inside the extension.
    if (text.size() <= 2)
        return -1;
    // A text "..ABC" gives "ABC".
    taxId = text.substr(2);
    return 0;
}

int ReadCertCompanyName(std::string_view bytes, std::string& name, std::size_t& capacity)
{
    // A capacity of 32 or less returns 2 before the certificate is parsed.
    if (capacity <= 32)
        return 2;
    X509Ptr cert = Parse(bytes);
    if (!cert)
        return -1;
    const X509_NAME* subject = X509_get_subject_name(cert.get());
    const int entries = X509_NAME_entry_count(subject);
    if (entries <= 0)
        return 2;
    std::string commonName;
    for (int i = 0; i < entries; ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(subject, i);
        std::optional<std::string> text = EntryText(X509_NAME_ENTRY_get_data(entry));
        // One unreadable entry of any kind, not only the common name, aborts with 123.
        if (!text)
            return 123;
        if (OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry)) == NID_commonName)
            commonName = std::move(*text);
    }
    // Appended to what `name` already holds, with the new part cut to capacity - 1 bytes. capacity
    // then becomes the full length of `name`. An empty common name appends nothing and still
    // returns 0.
    name += platform::CutToByteWidth(commonName, capacity - 1);
    capacity = name.size();
    return 0;
}

} // namespace certs
