// ControlPort: the CA control operations the certificate facade uses, as UTF-8 texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace certs {

// Each call answers the control's reply text, or std::nullopt when no reply came (control missing or the
// call failed at the COM level).
class ControlPort {
public:
    virtual ~ControlPort() = default;

    virtual bool IsInstalled() const = 0;
    virtual std::optional<std::string> GetAllCertInfoEX(const std::string& pin, const std::string& taxId) = 0;
    virtual std::optional<std::string> GetCertSubject() = 0;
    virtual std::optional<std::string> ImportCertbyID(const std::string& taxId, std::int32_t flag,
        const std::string& signCert, const std::string& signKey, const std::string& encCert,
        const std::string& encKey, const std::string& pin)
        = 0;
    virtual std::optional<std::string> DeleteCertbyID(const std::string& taxId, const std::string& pin) = 0;
    virtual std::optional<std::string> ResetPin(const std::string& pin, const std::string& taxId,
        const std::string& oldPin, const std::string& newPin)
        = 0;
};

} // namespace certs
