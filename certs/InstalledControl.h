// InstalledControl: the certificate facade's port onto the CA control client.
#pragma once

#include "certs/CAControl.h"
#include "certs/ControlPort.h"

namespace certs {

// Forwards to the control client; a reply that never came (COM failure) stays std::nullopt.
class InstalledControl : public ControlPort {
public:
    // `control` must outlive this object.
    explicit InstalledControl(CAControl& control)
        : m_control(control)
    {
    }

    bool IsInstalled() const override { return m_control.IsInstalled(); }
    std::optional<std::string> GetAllCertInfoEX(const std::string& pin, const std::string& taxId) override;
    std::optional<std::string> GetCertSubject() override;
    std::optional<std::string> ImportCertbyID(const std::string& taxId, std::int32_t flag,
        const std::string& signCert, const std::string& signKey, const std::string& encCert,
        const std::string& encKey, const std::string& pin) override;
    std::optional<std::string> DeleteCertbyID(const std::string& taxId, const std::string& pin) override;
    std::optional<std::string> ResetPin(const std::string& pin, const std::string& taxId,
        const std::string& oldPin, const std::string& newPin) override;

private:
    CAControl& m_control;
};

} // namespace certs
