// CertificateSet: the four files of one holder's certificates, as issued.
#pragma once

#include <array>
#include <string>
#include <utility>

namespace caservice {

struct CertificateSet {
    std::string signCert; // DER
    std::string signKey; // encrypted PKCS#8, DER
    std::string encCert; // DER
    std::string encKey; // encrypted PKCS#8, DER

    // File name and content, in the order the archive holds them.
    std::array<std::pair<const char*, const std::string*>, 4> Files() const
    {
        return { { { "SignCert.cer", &signCert }, { "SignPriKey.key", &signKey }, { "EncCert.cer", &encCert },
            { "EncPriKey.key", &encKey } } };
    }
};

} // namespace caservice
