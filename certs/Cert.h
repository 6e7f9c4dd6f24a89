// Cert: one certificate as the CA control describes it.
#pragma once

#include <cstdint>
#include <string>

namespace certs {

struct Cert {
    enum Type : std::int32_t { FILE_CERT = 0, USBKEY_CERT = 1 };

    std::string leadText;
    std::string validFrom; // "%d-%d-%d %d:%d:%d"
    std::string validTo;
    std::string taxId; // key of the record
    std::string companyName;
    std::string trailText; // everything after the fifth separator, "&&" included
    std::int32_t certType = FILE_CERT;
};

// Splits the control's description "lead&&from&&to&&taxId&&name&&trail" into `cert`'s six texts; a
// field ends at its first "&", which is dropped with the character after it. False for an empty text;
// certType is left to the caller.
bool ParseCertDescription(const std::string& description, Cert& cert);

} // namespace certs
