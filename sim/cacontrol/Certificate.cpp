// X.509 reading with OpenSSL.
#include "Certificate.h"

#include "crypto/Base64.h"
#include "platform/Clock.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <cstdio>

namespace cacontrol {
namespace {

// Parse refuses larger input before any decoding or parsing.
constexpr std::size_t kMaxCertificateBytes = 64 * 1024;

// Converts any ASN.1 string type to UTF-8 through OpenSSL and frees OpenSSL's buffer; a null value
// or failed conversion gives an empty string.
std::string AsnText(const ASN1_STRING* value)
{
    if (value == nullptr)
        return {};
    unsigned char* utf8 = nullptr;
    int length = ASN1_STRING_to_UTF8(&utf8, value);
    if (length < 0)
        return {};
    std::string out(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(length));
    OPENSSL_free(utf8);
    return out;
}

std::string LastCommonName(const X509_NAME* name)
{
    int index = -1;
    // Each search starts after the previous hit, so the loop ends with the index of the last
    // common name; a name with two of them yields the second.
    for (int at = -1; (at = X509_NAME_get_index_by_NID(name, NID_commonName, at)) >= 0;)
        index = at;
    if (index < 0)
        return {};
    return AsnText(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
}

// Days since 1970-01-01 of a civil date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Jan and Feb count as months 11 and 12 of the prior year, so a leap day is the last day of
    // that shifted year; for 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
    // 146097 + 135080 − 719468 = 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Seconds since 1970 in UTC, empty when the time is absent or OpenSSL cannot read it; ExpiredAt
// and LocalText both rely on this.
std::optional<std::int64_t> EpochOf(const ASN1_TIME* time)
{
    struct tm utc { };
    if (time == nullptr || ASN1_TIME_to_tm(time, &utc) != 1)
        return std::nullopt;
    return DaysFromCivil(
               utc.tm_year + 1900, static_cast<unsigned>(utc.tm_mon + 1), static_cast<unsigned>(utc.tm_mday))
        * 86400
        + utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec;
}

std::string LocalText(const ASN1_TIME* time)
{
    std::optional<std::int64_t> epoch = EpochOf(time);
    if (!epoch)
        return {};
    std::optional<platform::LocalTime> converted = platform::ToLocal(*epoch);
    if (!converted)
        return {};
    const platform::LocalTime& local = *converted;
    char buffer[32];
    // The fixed format needs 19 characters plus the terminator, which fits in 32.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month, local.day,
        local.hour, local.minute, local.second);
    return buffer;
}

// d2i_X509 reads one certificate within der.size() bytes and gives null for invalid DER; any bytes
// after that certificate are not examined.
crypto::X509Ptr ParseDer(std::string_view der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    crypto::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    return x509;
}

} // namespace

std::optional<Certificate> Certificate::Parse(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > kMaxCertificateBytes)
        return std::nullopt;
    crypto::X509Ptr x509;
    // 0x30 is the DER tag of a SEQUENCE, the first byte of any DER certificate, so text input
    // never takes this branch unless it starts with '0'.
    if (static_cast<unsigned char>(bytes[0]) == 0x30) {
        x509 = ParseDer(bytes);
    } else {
        // The Base64 body runs from "MII" to the next marker dash, if any.
        std::size_t begin = bytes.find("MII");
        if (begin == std::string_view::npos)
            return std::nullopt;
        std::string_view body = bytes.substr(begin);
        // Cutting at the first '-' drops the END marker line and anything after it.
        body = body.substr(0, body.find('-'));
        if (std::optional<std::string> der = crypto::Base64DecodeText(body))
            x509 = ParseDer(*der);
    }
    if (!x509)
        return std::nullopt;
    return Certificate(std::move(x509));
}

std::string Certificate::Der() const
{
    return crypto::DerOf(i2d_X509, m_x509.get());
}

std::string Certificate::TaxId() const
{
    // The flag 1 makes OpenSSL accept only the dotted numeric form, which is how the identifier is
    // written.
    ASN1_OBJECT* oid = OBJ_txt2obj(kTaxIdExtensionOid, 1);
    if (oid == nullptr)
        return {};
    std::string taxId;
    // Starting from -1 finds the first extension with this identifier; later duplicates are
    // ignored.
    int index = X509_get_ext_by_OBJ(m_x509.get(), oid, -1);
    ASN1_OBJECT_free(oid);
    if (index < 0)
        return {};
    const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(X509_get_ext(m_x509.get(), index));
    const unsigned char* p = ASN1_STRING_get0_data(data);
    // The value is a DER string; a value that is not one is taken as raw text.
    ASN1_TYPE* inner = d2i_ASN1_TYPE(nullptr, &p, ASN1_STRING_length(data));
    // The excluded types are not stored as ASN.1 strings, so only string-like values are read
    // through the asn1_string member.
    if (inner != nullptr && inner->type != V_ASN1_SEQUENCE && inner->type != V_ASN1_SET
        && inner->type != V_ASN1_NULL && inner->type != V_ASN1_OBJECT && inner->type != V_ASN1_BOOLEAN)
        taxId = AsnText(inner->value.asn1_string);
    else
        taxId.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)),
            static_cast<std::size_t>(ASN1_STRING_length(data)));
    ASN1_TYPE_free(inner);
    return taxId;
}

std::string Certificate::CommonName() const
{
    return LastCommonName(X509_get_subject_name(m_x509.get()));
}

std::string Certificate::IssuerCommonName() const
{
    return LastCommonName(X509_get_issuer_name(m_x509.get()));
}

std::string Certificate::SerialHex() const
{
    // The serial is converted to a big number so any length prints as hex, with an empty string if
    // conversion fails.
    BIGNUM* number = ASN1_INTEGER_to_BN(X509_get0_serialNumber(m_x509.get()), nullptr);
    if (number == nullptr)
        return {};
    char* hex = BN_bn2hex(number);
    std::string out = hex != nullptr ? hex : "";
    OPENSSL_free(hex);
    BN_free(number);
    return out;
}

std::string Certificate::ValidFrom() const
{
    return LocalText(X509_get0_notBefore(m_x509.get()));
}

std::string Certificate::ValidTo() const
{
    return LocalText(X509_get0_notAfter(m_x509.get()));
}

bool Certificate::ExpiredAt(std::int64_t epochSeconds) const
{
    std::optional<std::int64_t> notAfter = EpochOf(X509_get0_notAfter(m_x509.get()));
    // An unreadable end date counts as expired; a certificate whose end is exactly epochSeconds is
    // not yet expired.
    return !notAfter || *notAfter < epochSeconds;
}

} // namespace cacontrol
