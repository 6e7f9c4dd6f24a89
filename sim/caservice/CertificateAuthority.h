// CertificateAuthority: the stand-in's demo CA, kept in its data folder, and the certificate sets it issues.
#pragma once

#include "crypto/OpenSslHandles.h"
#include "sim/caservice/CertificateSet.h"

#include <cstdint>
#include <optional>
#include <string>

namespace caservice {

// Object identifier of the extension that carries the holder's tax number.
constexpr const char* kTaxNumberOid = "1.3.6.1.4.1.5315.100.5.3";

class CertificateAuthority {
public:
    // Loads the authority kept in `folder` (authority.pem, key and certificate, mode 0600), creating a new
    // one the first time; ca.cer beside it is the certificate alone. False with a reason in Error().
    bool Open(const std::string& folder);
    const std::string& Error() const { return m_error; }

    // A signing and an encryption certificate for one holder (times in seconds since the epoch), with
    // their private keys as PKCS#8 encrypted under keyPassword.
    std::optional<CertificateSet> Issue(const std::string& taxNumber, const std::string& companyName,
        std::int64_t notBefore, std::int64_t notAfter, const std::string& keyPassword);

private:
    bool Create(const std::string& file);

    crypto::EvpKeyPtr m_key;
    crypto::X509Ptr m_certificate;
    std::string m_error;
};

} // namespace caservice
