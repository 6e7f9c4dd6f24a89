// TrGsMonitor: the scriptable class. Every method checks the key and forwards to the CA control.
#pragma once

#include "ITrGsMonitor.h"

#include "platform/com/ObjectSafety.h"
#include "platform/com/RefCount.h"

namespace morrow {

// The ITrGsMonitor interface is implemented directly, while IObjectSafety is served by the
// m_safety subobject and the non-delegating IUnknown by m_inner, so one object answers three
// interface identities. The destructor is private, so only code inside the class can delete an
// instance. Objects must therefore be created with new and end through reference counting.
class TrGsMonitor final : public ITrGsMonitor {
public:
    // With an outer object, the new object is aggregated: its interfaces delegate to `outer` and
    // NonDelegatingUnknown() is the one the outer object keeps.
    explicit TrGsMonitor(com::IUnknown* outer = nullptr);

    // Unlike the interface methods, this unknown never forwards to the outer object.
    // TrGsMonitorTest's Create queries through it and then releases the creation reference,
    // leaving the returned interface as the owner.
    com::IUnknown* NonDelegatingUnknown() { return &m_inner; }

    // These go to m_outer, so an aggregated object's references and IID_IUnknown queries land on
    // the outer object. The aggregation test sees outer.refs go from 1 to 2, and sees IUnknown
    // answer &outer.
    HRESULT QueryInterface(const com::IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    HRESULT GetTypeInfoCount(unsigned* count) override;
    HRESULT GetTypeInfo(unsigned index, std::uint32_t lcid, const com::InterfaceInfo** info) override;
    // Names resolve against kITrGsMonitorInfo. The tests get dispId 34 for CheckUsbKey, whether it
    // is written as "CheckUsbKey" here or as "checkusbkey" in FindByName.
    HRESULT GetIDsOfNames(const com::IID& iid, const Bstr* names, unsigned count, std::uint32_t lcid,
        std::int32_t* dispIds) override;
    HRESULT Invoke(std::int32_t dispId, const com::IID& iid, std::uint32_t lcid, std::uint16_t flags,
        const com::DispParams& params, com::Variant* result, unsigned* argError) override;

    // Each scripted method answers through resultMsg. The host tests see "1001" when no key
    // connects or Tesker cannot be loaded, and otherwise the CA control's own text, identical to
    // what Control2.CAImpl2.1 answers directly.
    HRESULT EncryptData(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath, const Bstr& taxId,
        const Bstr& certPin, Bstr* resultMsg) override;
    HRESULT ImportCert(const Bstr& encCert, const Bstr& encKey, const Bstr& signCert, const Bstr& signKey,
        const Bstr& pin, Bstr* resultMsg) override;
    HRESULT GetCertInfoEX(const Bstr& taxId, Bstr* resultMsg) override;
    HRESULT GenKeyPair(const Bstr& taxId, const Bstr& priPin, const Bstr& nModule, Bstr* resultMsg) override;
    HRESULT ExportPubKey(const Bstr& taxId, Bstr* resultMsg) override;
    HRESULT SignData(const Bstr& taxId, std::int32_t algId, const Bstr& inData, Bstr* resultMsg) override;
    HRESULT GetCert(std::int16_t type, const Bstr& taxId, Bstr* resultMsg) override;
    HRESULT GetVersion(Bstr* resultMsg) override;
    HRESULT DeleteCertbyID(const Bstr& taxId, const Bstr& pin, Bstr* resultMsg) override;
    HRESULT CheckPin(const Bstr& pin, const Bstr& taxId, Bstr* resultMsg) override;
    HRESULT ResetPin(
        const Bstr& pin, const Bstr& taxId, const Bstr& oldPin, const Bstr& newPin, Bstr* resultMsg) override;
    HRESULT EncryptData2(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath, const Bstr& taxId,
        const Bstr& credCode, const Bstr& pin, Bstr* resultMsg) override;
    HRESULT GetCertInfoEX2(const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg) override;
    HRESULT GenKeyPair2(const Bstr& taxId, const Bstr& credCode2, const Bstr& priPin, const Bstr& nModule,
        Bstr* resultMsg) override;
    HRESULT ExportPubKey2(const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg) override;
    HRESULT SignData2(const Bstr& taxId, const Bstr& credCode, std::int32_t algId, const Bstr& inData,
        Bstr* resultMsg) override;
    HRESULT GetCert2(std::int16_t type, const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg) override;
    HRESULT DeleteCertbyID2(
        const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* resultMsg) override;
    HRESULT CheckPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg) override;
    HRESULT ResetPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, const Bstr& oldPin,
        const Bstr& newPin, Bstr* resultMsg) override;
    HRESULT GetCertSubject(Bstr* resultMsg) override;
    HRESULT SetLogParam(const Bstr& logPath, const Bstr& logLevel, Bstr* resultMsg) override;
    HRESULT VerifySignData(const Bstr& taxId, std::int32_t algId, const Bstr& srcData, const Bstr& signData,
        Bstr* resultMsg) override;
    HRESULT UsbKeyLogin(const Bstr& taxId, const Bstr& passwd, Bstr* resultMsg) override;
    HRESULT writeData(std::int32_t dataType, const Bstr& dataContent, Bstr* resultMsg) override;
    HRESULT readData(std::int32_t dataType, Bstr* resultMsg) override;
    // The tests get "0" for any callback text ("x", "", "callback()") when a key is present, and
    // the key's certificate is then readable. Without a key, or without Tesker, they get "1"
    // rather than "1001".
    HRESULT CheckUsbKey(const Bstr& callBackFunc, Bstr* resultMsg) override;

private:
    ~TrGsMonitor() = default;

    // The object's own IUnknown: the reference count and the interface table.
    class Inner final : public com::IUnknown {
    public:
        explicit Inner(TrGsMonitor& owner)
            : m_owner(owner)
        {
        }
        HRESULT QueryInterface(const com::IID& iid, void** object) override;
        std::uint32_t AddRef() override;
        std::uint32_t Release() override;

    private:
        TrGsMonitor& m_owner;
        // There is one count for the whole object when it is not aggregated, because m_outer then
        // points here and Safety's AddRef and Release reach it through the owner.
        com::RefCount m_refs;
    };

    // IObjectSafety needs its own vtable, so it lives in a member. Its IUnknown calls go to the
    // owner, keeping identity and the reference count shared.
    class Safety final : public com::IObjectSafety {
    public:
        explicit Safety(TrGsMonitor& owner)
            : m_owner(owner)
        {
        }
        HRESULT QueryInterface(const com::IID& iid, void** object) override
        {
            return m_owner.QueryInterface(iid, object);
        }
        std::uint32_t AddRef() override { return m_owner.AddRef(); }
        std::uint32_t Release() override { return m_owner.Release(); }
        // The tests see supported 3 and enabled 0 on a new object. An unknown IID gives
        // E_NOINTERFACE with both outputs zeroed, and a null output pointer gives E_POINTER.
        HRESULT GetInterfaceSafetyOptions(
            const com::IID& iid, std::uint32_t* supported, std::uint32_t* enabled) override;
        // Setting mask 3 with enabled 1 succeeds and reads back as 1. A mask of 4, which lies
        // outside the supported bits, gives E_FAIL.
        HRESULT SetInterfaceSafetyOptions(
            const com::IID& iid, std::uint32_t mask, std::uint32_t enabled) override;

    private:
        TrGsMonitor& m_owner;
        com::SafetyOptions m_options;
    };

    bool Exposes(const com::IID& iid) const;
    // The call sequence of every forwarded method.
    template <typename Call> HRESULT Forward(Bstr* resultMsg, Call call);

    // Both members only store the reference in their constructors, so handing them *this before
    // construction finishes uses nothing of the object yet.
    Inner m_inner { *this };
    Safety m_safety { *this };
    com::IUnknown* m_outer; // the controlling unknown: the outer object, or m_inner
};

} // namespace morrow
