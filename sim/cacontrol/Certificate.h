// One X.509 certificate as the control reads it: DER or Base64/PEM text, tax number, holder, validity.
#pragma once

#include "crypto/OpenSslHandles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cacontrol {

// Object identifier of the extension that carries the holder's tax number.
inline constexpr const char* kTaxIdExtensionOid = "1.3.6.1.4.1.5315.100.5.3";

class Certificate {
public:
    // DER, or a text holding a Base64 DER body (with or without PEM marker lines).
    static std::optional<Certificate> Parse(std::string_view bytes);

    X509* Get() const { return m_x509.get(); }
    std::string Der() const;
    // The text of the tax-number extension; empty when the certificate has none.
    std::string TaxId() const;
    std::string CommonName() const;
    std::string IssuerCommonName() const;
    std::string SerialHex() const;
    // "YYYY-MM-DD HH:MM:SS" in local time.
    std::string ValidFrom() const;
    std::string ValidTo() const;
    bool ExpiredAt(std::int64_t epochSeconds) const;

private:
    explicit Certificate(crypto::X509Ptr x509)
        : m_x509(std::move(x509))
    {
    }
    std::shared_ptr<X509> m_x509;
};

} // namespace cacontrol
