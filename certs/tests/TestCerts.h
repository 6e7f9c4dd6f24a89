// Test certificates, certificate sets and ZIP archives made with OpenSSL and minizip.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace certs::test {

inline constexpr const char* kTaxIdOidText = "1.3.6.1.4.1.5315.100.5.3";

struct NameEntry {
    int nid;
    int stringType; // V_ASN1_UTF8STRING, V_ASN1_BMPSTRING (value given in UTF-8), V_ASN1_T61STRING ...
    std::string value;
};

struct CertSpec {
    enum class TaxPlace { NONE, FIRST, LATER };
    std::string taxId = "91110000MA01ABCD2X";
    TaxPlace taxPlace = TaxPlace::LATER;
    std::vector<NameEntry> subject;
    std::size_t derSize = 0; // exact DER size when not 0
};

// A country entry and a UTF8String commonName.
std::vector<NameEntry> DefaultSubject(const std::string& commonName);

// A self-signed Ed25519 certificate (fixed-size signature, so sizes are exact).
std::string MakeCertDer(const CertSpec& spec);
std::string DerToPem(const std::string& der);

// Writes the four files into `folder` (created): EncCert.cer and SignCert.cer from `encCert`, the keys as
// `keyBytes` bytes of key text.
void WriteCertSet(const std::string& folder, const std::string& encCert, std::size_t keyBytes = 300);

// A ZIP archive of the given entries, as bytes.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);
// Entries of a ZIP archive file: name and content.
std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& path);

std::string Base64(const std::string& bytes);

} // namespace certs::test
