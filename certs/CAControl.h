// Client of the CA certificate control: created by ProgID, called with UTF-8 texts.
#pragma once

#include "contracts/ICAImpl2.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Creation.h"

#include <cstdint>
#include <optional>
#include <string>

namespace certs {

// Each call answers the control's text, or nothing ("no reply") when the control is not installed or
// the call fails at the COM level.
class CAControl {
public:
    // CLSIDFromProgID("Control2.CAImpl2.1") and CoCreateInstance; an empty control when either fails.
    static CAControl Create(unsigned context = com::CLSCTX_INPROC_SERVER);

    CAControl() = default;
    explicit CAControl(com::ComPtr<ICAImpl2> control)
        : m_control(std::move(control))
    {
    }

    bool IsInstalled() const { return static_cast<bool>(m_control); }
    // The interface itself, for callers that pass UTF-16 texts through unchanged.
    ICAImpl2* Interface() const { return m_control.Get(); }
    // The HRESULT of the last creation or call.
    com::HRESULT LastResult() const { return m_lastResult; }

    std::optional<std::string> GetVersion();
    std::optional<std::string> DeleteCertbyID(const std::string& taxId, const std::string& pin);
    std::optional<std::string> ResetPin(const std::string& pin, const std::string& taxId,
        const std::string& oldPin, const std::string& newPin);
    std::optional<std::string> GetCertSubject();
    std::optional<std::string> CheckUsbKeyDriver();
    std::optional<std::string> ImportCertbyID(const std::string& taxId, std::int32_t flag,
        const std::string& signCert, const std::string& signKey, const std::string& encCert,
        const std::string& encKey, const std::string& pin);
    std::optional<std::string> QueryUsbKey(const std::string& text);
    std::optional<std::string> GetAllCertInfoEX(const std::string& pin, const std::string& taxId);

private:
    template <typename Call> std::optional<std::string> Answer(Call call);

    com::ComPtr<ICAImpl2> m_control;
    com::HRESULT m_lastResult = com::S_OK;
};

} // namespace certs
