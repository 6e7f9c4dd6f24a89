// TrGsMonitor: IUnknown with aggregation, IDispatch from the type library, IObjectSafety, and forwarding.
#include "TrGsMonitor.h"

#include "MorrowState.h"
#include "MorrowTypeLibrary.h"

namespace morrow {
namespace {

// The text a forwarded method returns when the key check, control creation or the control's call
// fails or throws.
const Bstr kKeyCheckFailed = u"1001";

} // namespace

// Without an outer object, m_outer points at the inner unknown, so the three IUnknown methods
// below reach Inner. When aggregated, they reach the outer object, which then owns identity and
// reference count.
TrGsMonitor::TrGsMonitor(com::IUnknown* outer)
    : m_outer(outer != nullptr ? outer : &m_inner)
{
}

HRESULT TrGsMonitor::QueryInterface(const com::IID& iid, void** object)
{
    return m_outer->QueryInterface(iid, object);
}

std::uint32_t TrGsMonitor::AddRef()
{
    return m_outer->AddRef();
}

std::uint32_t TrGsMonitor::Release()
{
    return m_outer->Release();
}

// The four identifiers that Inner::QueryInterface answers; the safety methods use this test to
// accept or refuse an interface.
bool TrGsMonitor::Exposes(const com::IID& iid) const
{
    return iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IID_ITrGsMonitor
        || iid == com::IID_IObjectSafety;
}

// IUnknown yields Inner itself, which keeps the identity. IDispatch and ITrGsMonitor both yield
// the object, and IObjectSafety yields the m_safety member.
HRESULT TrGsMonitor::Inner::QueryInterface(const com::IID& iid, void** object)
{
    if (object == nullptr)
        return com::E_POINTER;
    *object = nullptr;
    if (iid == com::IID_IUnknown)
        *object = static_cast<com::IUnknown*>(this);
    else if (iid == com::IID_IDispatch || iid == IID_ITrGsMonitor)
        *object = static_cast<ITrGsMonitor*>(&m_owner);
    else if (iid == com::IID_IObjectSafety)
        *object = static_cast<com::IObjectSafety*>(&m_owner.m_safety);
    else
        return com::E_NOINTERFACE;
    // For the object pointer, this AddRef goes through the delegating AddRef, so an aggregated
    // object raises its outer object's count.
    static_cast<com::IUnknown*>(*object)->AddRef();
    return com::S_OK;
}

std::uint32_t TrGsMonitor::Inner::AddRef()
{
    return m_refs.Increment();
}

// The count is read before the delete, so returning it does not touch the freed object.
std::uint32_t TrGsMonitor::Inner::Release()
{
    const std::uint32_t count = m_refs.Decrement();
    if (count == 0)
        delete &m_owner;
    return count;
}

HRESULT TrGsMonitor::Safety::GetInterfaceSafetyOptions(
    const com::IID& iid, std::uint32_t* supported, std::uint32_t* enabled)
{
    // Passes whether the interface is exposed, so all four exposed interfaces get the same
    // treatment.
    return m_options.Get(m_owner.Exposes(iid), supported, enabled);
}

HRESULT TrGsMonitor::Safety::SetInterfaceSafetyOptions(
    const com::IID& iid, std::uint32_t mask, std::uint32_t enabled)
{
    return m_options.Set(m_owner.Exposes(iid), mask, enabled);
}

HRESULT TrGsMonitor::GetTypeInfoCount(unsigned* count)
{
    if (count == nullptr)
        return com::E_POINTER;
    *count = 1;
    return com::S_OK;
}

// Only index 0 exists; any other index gets a null info and DISP_E_BADINDEX. The locale argument
// is ignored.
HRESULT TrGsMonitor::GetTypeInfo(unsigned index, std::uint32_t, const com::InterfaceInfo** info)
{
    if (info == nullptr)
        return com::E_POINTER;
    *info = index == 0 ? &kITrGsMonitorInfo : nullptr;
    return index == 0 ? com::S_OK : com::DISP_E_BADINDEX;
}

HRESULT TrGsMonitor::GetIDsOfNames(
    const com::IID&, const Bstr* names, unsigned count, std::uint32_t, std::int32_t* dispIds)
{
    // Names are resolved against the method table in MorrowTypeLibrary.cpp; the interface id and
    // locale are ignored.
    return com::GetIDsOfNamesFromTable(kITrGsMonitorInfo, names, count, dispIds);
}

HRESULT TrGsMonitor::Invoke(std::int32_t dispId, const com::IID&, std::uint32_t, std::uint16_t flags,
    const com::DispParams& params, com::Variant* result, unsigned* argError)
{
    // The table entry for dispId calls its member pointer on this object, seen as ITrGsMonitor.
    return com::InvokeFromTable(
        kITrGsMonitorInfo, static_cast<ITrGsMonitor*>(this), dispId, flags, params, result, argError);
}

// "1001" unless the key check passes and the control answers; never anything but S_OK at the COM level.
template <typename Call> HRESULT TrGsMonitor::Forward(Bstr* resultMsg, Call call)
{
    // With a null resultMsg nothing runs at all, not even the key check.
    if (resultMsg == nullptr)
        return com::S_OK;
    *resultMsg = kKeyCheckFailed;
    try {
        MorrowState& state = MorrowState::Instance();
        // Prepare runs on every call, which is where a failed Tesker load is retried.
        state.Prepare();
        // The key check runs before every forwarded call, so each one connects, unlocks and
        // disconnects unless the monitor entry accepts a held handle.
        if (!state.CheckKey() || state.Control() == nullptr)
            return com::S_OK;
        // The control writes into a separate answer, so text from a failing call never replaces
        // "1001".
        Bstr answer;
        // Example: if the control returns a failure HRESULT, the caller gets "1001"; on success it
        // gets the control's text, even empty text.
        if (com::Succeeded(call(state.Control(), &answer)))
            *resultMsg = std::move(answer);
    } catch (...) {
        *resultMsg = kKeyCheckFailed;
    }
    return com::S_OK;
}

// This method needs no control. It reports "0" when the key check passes and "1" otherwise, which
// differs from Forward's "1001".
HRESULT TrGsMonitor::CheckUsbKey(const Bstr&, Bstr* resultMsg)
{
    if (resultMsg == nullptr)
        return com::S_OK;
    try {
        MorrowState& state = MorrowState::Instance();
        state.Prepare();
        *resultMsg = state.CheckKey() ? u"0" : u"1";
    } catch (...) {
        *resultMsg = u"1";
    }
    return com::S_OK;
}

HRESULT TrGsMonitor::EncryptData(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
    const Bstr& taxId, const Bstr& certPin, Bstr* resultMsg)
{
    // References to the arguments are enough in the lambda, because Forward calls it before
    // returning.
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->EncryptData(inData, inFile, inCertPath, taxId, certPin, answer);
    });
}

HRESULT TrGsMonitor::ImportCert(const Bstr& encCert, const Bstr& encKey, const Bstr& signCert,
    const Bstr& signKey, const Bstr& pin, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->ImportCert(encCert, encKey, signCert, signKey, pin, answer);
    });
}

HRESULT TrGsMonitor::GetCertInfoEX(const Bstr& taxId, Bstr* resultMsg)
{
    return Forward(resultMsg,
        [&](certs::ICAImpl2* control, Bstr* answer) { return control->GetCertInfoEX(taxId, answer); });
}

HRESULT TrGsMonitor::GenKeyPair(const Bstr& taxId, const Bstr& priPin, const Bstr& nModule, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->GenKeyPair(taxId, priPin, nModule, answer);
    });
}

HRESULT TrGsMonitor::ExportPubKey(const Bstr& taxId, Bstr* resultMsg)
{
    return Forward(resultMsg,
        [&](certs::ICAImpl2* control, Bstr* answer) { return control->ExportPubKey(taxId, answer); });
}

HRESULT TrGsMonitor::SignData(const Bstr& taxId, std::int32_t algId, const Bstr& inData, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->SignData(taxId, algId, inData, answer);
    });
}

HRESULT TrGsMonitor::GetCert(std::int16_t type, const Bstr& taxId, Bstr* resultMsg)
{
    return Forward(resultMsg,
        [&](certs::ICAImpl2* control, Bstr* answer) { return control->GetCert(type, taxId, answer); });
}

// Even the version text requires a passing key check and a created control.
HRESULT TrGsMonitor::GetVersion(Bstr* resultMsg)
{
    return Forward(
        resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) { return control->GetVersion(answer); });
}

HRESULT TrGsMonitor::DeleteCertbyID(const Bstr& taxId, const Bstr& pin, Bstr* resultMsg)
{
    return Forward(resultMsg,
        [&](certs::ICAImpl2* control, Bstr* answer) { return control->DeleteCertbyID(taxId, pin, answer); });
}

HRESULT TrGsMonitor::CheckPin(const Bstr& pin, const Bstr& taxId, Bstr* resultMsg)
{
    return Forward(resultMsg,
        [&](certs::ICAImpl2* control, Bstr* answer) { return control->CheckPin(pin, taxId, answer); });
}

HRESULT TrGsMonitor::ResetPin(
    const Bstr& pin, const Bstr& taxId, const Bstr& oldPin, const Bstr& newPin, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->ResetPin(pin, taxId, oldPin, newPin, answer);
    });
}

HRESULT TrGsMonitor::EncryptData2(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
    const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->EncryptData2(inData, inFile, inCertPath, taxId, credCode, pin, answer);
    });
}

HRESULT TrGsMonitor::GetCertInfoEX2(const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->GetCertInfoEX2(taxId, credCode, answer);
    });
}

HRESULT TrGsMonitor::GenKeyPair2(
    const Bstr& taxId, const Bstr& credCode2, const Bstr& priPin, const Bstr& nModule, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->GenKeyPair2(taxId, credCode2, priPin, nModule, answer);
    });
}

HRESULT TrGsMonitor::ExportPubKey2(const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->ExportPubKey2(taxId, credCode, answer);
    });
}

HRESULT TrGsMonitor::SignData2(
    const Bstr& taxId, const Bstr& credCode, std::int32_t algId, const Bstr& inData, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->SignData2(taxId, credCode, algId, inData, answer);
    });
}

HRESULT TrGsMonitor::GetCert2(std::int16_t type, const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->GetCert2(type, taxId, credCode, answer);
    });
}

HRESULT TrGsMonitor::DeleteCertbyID2(
    const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->DeleteCertbyID2(taxId, credCode, pin, answer);
    });
}

HRESULT TrGsMonitor::CheckPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->CheckPin2(pin, taxId, credCode, answer);
    });
}

HRESULT TrGsMonitor::ResetPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, const Bstr& oldPin,
    const Bstr& newPin, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->ResetPin2(pin, taxId, credCode, oldPin, newPin, answer);
    });
}

HRESULT TrGsMonitor::GetCertSubject(Bstr* resultMsg)
{
    return Forward(
        resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) { return control->GetCertSubject(answer); });
}

HRESULT TrGsMonitor::SetLogParam(const Bstr& logPath, const Bstr& logLevel, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->SetLogParam(logPath, logLevel, answer);
    });
}

HRESULT TrGsMonitor::VerifySignData(
    const Bstr& taxId, std::int32_t algId, const Bstr& srcData, const Bstr& signData, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->VerifySignData(taxId, algId, srcData, signData, answer);
    });
}

HRESULT TrGsMonitor::UsbKeyLogin(const Bstr& taxId, const Bstr& passwd, Bstr* resultMsg)
{
    return Forward(resultMsg,
        [&](certs::ICAImpl2* control, Bstr* answer) { return control->UsbKeyLogin(taxId, passwd, answer); });
}

// Like every method here, the outcome reaches the caller only as text; the COM status is S_OK.
HRESULT TrGsMonitor::writeData(std::int32_t dataType, const Bstr& dataContent, Bstr* resultMsg)
{
    return Forward(resultMsg, [&](certs::ICAImpl2* control, Bstr* answer) {
        return control->writeData(dataType, dataContent, answer);
    });
}

// The last forwarder: dataType reaches the control unchanged, and any failure yields "1001".
HRESULT TrGsMonitor::readData(std::int32_t dataType, Bstr* resultMsg)
{
    return Forward(resultMsg,
        [&](certs::ICAImpl2* control, Bstr* answer) { return control->readData(dataType, answer); });
}

} // namespace morrow
