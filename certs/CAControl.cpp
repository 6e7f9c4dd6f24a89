// CA control calls with UTF-8 <-> UTF-16 conversion; COM failures become "no reply".
#include "CAControl.h"

#include "platform/Text.h"

namespace certs {
namespace {

// Every argument is converted from UTF-8 to UTF-16 here; the BSTR lives until the end of the
// control call that uses it.
com::Bstr W(const std::string& utf8)
{
    return platform::Utf8ToUtf16(utf8);
}

} // namespace

// m_lastResult keeps the first failing step: the CLSIDFromProgID failure, or else the
// CoCreateInstance failure.
CAControl CAControl::Create(unsigned context)
{
    CAControl control;
    com::CLSID clsid;
    control.m_lastResult = com::CLSIDFromProgID(kCAControlProgId, clsid);
    if (com::Succeeded(control.m_lastResult))
        control.m_lastResult
            = com::CoCreateInstance(clsid, nullptr, context, IID_ICAImpl2, control.m_control.ReceiveVoid());
    // Resetting the control on failure makes IsInstalled false, so every later call answers
    // nullopt without touching COM.
    if (com::Failed(control.m_lastResult))
        control.m_control.Reset();
    return control;
}

// With no control, m_lastResult is left unchanged, so it still reports the creation failure. A
// failed call stores its HRESULT and discards any text it returned.
template <typename Call> std::optional<std::string> CAControl::Answer(Call call)
{
    if (!m_control)
        return std::nullopt;
    com::Bstr result;
    m_lastResult = call(result);
    if (com::Failed(m_lastResult))
        return std::nullopt;
    return platform::Utf16ToUtf8(result);
}

std::optional<std::string> CAControl::GetVersion()
{
    return Answer([&](com::Bstr& r) { return m_control->GetVersion(&r); });
}

std::optional<std::string> CAControl::DeleteCertbyID(const std::string& taxId, const std::string& pin)
{
    return Answer([&](com::Bstr& r) { return m_control->DeleteCertbyID(W(taxId), W(pin), &r); });
}

std::optional<std::string> CAControl::ResetPin(
    const std::string& pin, const std::string& taxId, const std::string& oldPin, const std::string& newPin)
{
    return Answer(
        [&](com::Bstr& r) { return m_control->ResetPin(W(pin), W(taxId), W(oldPin), W(newPin), &r); });
}

std::optional<std::string> CAControl::GetCertSubject()
{
    return Answer([&](com::Bstr& r) { return m_control->GetCertSubject(&r); });
}

std::optional<std::string> CAControl::CheckUsbKeyDriver()
{
    return Answer([&](com::Bstr& r) { return m_control->CheckUsbKeyDriver(&r); });
}

std::optional<std::string> CAControl::ImportCertbyID(const std::string& taxId, std::int32_t flag,
    const std::string& signCert, const std::string& signKey, const std::string& encCert,
    const std::string& encKey, const std::string& pin)
{
    // The control takes the sign pair before the enc pair, with the flag between the tax ID and
    // the certificate texts.
    return Answer([&](com::Bstr& r) {
        return m_control->ImportCertbyID(
            W(taxId), flag, W(signCert), W(signKey), W(encCert), W(encKey), W(pin), &r);
    });
}

std::optional<std::string> CAControl::QueryUsbKey(const std::string& text)
{
    return Answer([&](com::Bstr& r) { return m_control->QueryUsbKey(W(text), &r); });
}

std::optional<std::string> CAControl::GetAllCertInfoEX(const std::string& pin, const std::string& taxId)
{
    return Answer([&](com::Bstr& r) { return m_control->GetAllCertInfoEX(W(pin), W(taxId), &r); });
}

} // namespace certs
