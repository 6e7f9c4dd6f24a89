// Forwarding the facade's calls to the control client.
#include "InstalledControl.h"

namespace certs {

std::optional<std::string> InstalledControl::GetAllCertInfoEX(
    const std::string& pin, const std::string& taxId)
{
    // Same argument order as the client. A std::nullopt from the client is passed on unchanged, so
    // callers cannot tell a missing control from a COM failure.
    return m_control.GetAllCertInfoEX(pin, taxId);
}

std::optional<std::string> InstalledControl::GetCertSubject()
{
    return m_control.GetCertSubject();
}

std::optional<std::string> InstalledControl::ImportCertbyID(const std::string& taxId, std::int32_t flag,
    const std::string& signCert, const std::string& signKey, const std::string& encCert,
    const std::string& encKey, const std::string& pin)
{
    // Keeps the client's argument order: the sign certificate and key come before the encryption
    // pair, and the pin is last. This is unlike the EncCert-first order of CertSetPaths.
    return m_control.ImportCertbyID(taxId, flag, signCert, signKey, encCert, encKey, pin);
}

std::optional<std::string> InstalledControl::DeleteCertbyID(const std::string& taxId, const std::string& pin)
{
    return m_control.DeleteCertbyID(taxId, pin);
}

std::optional<std::string> InstalledControl::ResetPin(
    const std::string& pin, const std::string& taxId, const std::string& oldPin, const std::string& newPin)
{
    // Here the pin comes before taxId, as in GetAllCertInfoEX, whereas DeleteCertbyID takes taxId
    // first.
    return m_control.ResetPin(pin, taxId, oldPin, newPin);
}

} // namespace certs
