// ITrGsMonitor: the browser control's dual interface, entries 7 to 33 in table order.
#pragma once

#include "platform/com/Dispatch.h"

#include <cstdint>

namespace morrow {

using com::Bstr;
using com::HRESULT;

// The interface identifier that Exposes and Inner::QueryInterface match, and that the type
// library's interface entry carries.
inline constexpr com::IID IID_ITrGsMonitor = com::MakeGuid("{7A6DB49B-EFD4-4BBB-ACB7-056497CFC372}");
// The only class identifier DllGetClassObject accepts; any other gets CLASS_E_CLASSNOTAVAILABLE.
inline constexpr com::CLSID CLSID_TrGsMonitor = com::MakeGuid("{3F42A011-59A1-4667-B1B7-4B1BD19A1A04}");
// RegisterMorrow writes a CLSID key for this identifier, with the server path, apartment threading
// and the library id.
inline constexpr com::CLSID CLSID_CompReg = com::MakeGuid("{F89AEA6A-37EA-45F1-B6E0-27EF0844FE58}");
// Written by RegisterMorrow as the TypeLib default value under the registrar class's key.
inline constexpr com::Guid LIBID_MorrowLib = com::MakeGuid("{324DFF1E-CA59-4983-A010-F169CF6532EF}");

// Table slots follow declaration order and are counted by the trailing numbers. Inserting or
// moving a method shifts every later slot, and the type library lists its DISPIDs, one above each
// slot number, in this same order.
class ITrGsMonitor : public com::IDispatch {
public:
    // Each method returns its outcome as text through resultMsg. TrGsMonitor always returns S_OK
    // and reports failure inside that text.
    virtual HRESULT EncryptData(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
        const Bstr& taxId, const Bstr& certPin, Bstr* resultMsg)
        = 0; // 7
    virtual HRESULT ImportCert(const Bstr& encCert, const Bstr& encKey, const Bstr& signCert,
        const Bstr& signKey, const Bstr& pin, Bstr* resultMsg)
        = 0;
    virtual HRESULT GetCertInfoEX(const Bstr& taxId, Bstr* resultMsg) = 0;
    virtual HRESULT GenKeyPair(const Bstr& taxId, const Bstr& priPin, const Bstr& nModule, Bstr* resultMsg)
        = 0; // 10
    virtual HRESULT ExportPubKey(const Bstr& taxId, Bstr* resultMsg) = 0;
    // The widths of algId here and of type in GetCert are part of each slot's signature, and the
    // type library entry is built from this member pointer.
    virtual HRESULT SignData(const Bstr& taxId, std::int32_t algId, const Bstr& inData, Bstr* resultMsg) = 0;
    virtual HRESULT GetCert(std::int16_t type, const Bstr& taxId, Bstr* resultMsg) = 0;
    virtual HRESULT GetVersion(Bstr* resultMsg) = 0;
    virtual HRESULT DeleteCertbyID(const Bstr& taxId, const Bstr& pin, Bstr* resultMsg) = 0; // 15
    virtual HRESULT CheckPin(const Bstr& pin, const Bstr& taxId, Bstr* resultMsg) = 0;
    virtual HRESULT ResetPin(
        const Bstr& pin, const Bstr& taxId, const Bstr& oldPin, const Bstr& newPin, Bstr* resultMsg)
        = 0;
    // The "2" variants add a credential code after taxId. Here it comes before pin, so the
    // positions of the later arguments differ from EncryptData.
    virtual HRESULT EncryptData2(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
        const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* resultMsg)
        = 0;
    virtual HRESULT GetCertInfoEX2(const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg) = 0;
    virtual HRESULT GenKeyPair2(const Bstr& taxId, const Bstr& credCode2, const Bstr& priPin,
        const Bstr& nModule,
        Bstr* resultMsg)
        = 0; // 20
    virtual HRESULT ExportPubKey2(const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg) = 0;
    virtual HRESULT SignData2(
        const Bstr& taxId, const Bstr& credCode, std::int32_t algId, const Bstr& inData, Bstr* resultMsg)
        = 0;
    virtual HRESULT GetCert2(std::int16_t type, const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg) = 0;
    virtual HRESULT DeleteCertbyID2(const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* resultMsg)
        = 0;
    virtual HRESULT CheckPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, Bstr* resultMsg)
        = 0; // 25
    virtual HRESULT ResetPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, const Bstr& oldPin,
        const Bstr& newPin, Bstr* resultMsg)
        = 0;
    virtual HRESULT GetCertSubject(Bstr* resultMsg) = 0;
    virtual HRESULT SetLogParam(const Bstr& logPath, const Bstr& logLevel, Bstr* resultMsg) = 0;
    virtual HRESULT VerifySignData(
        const Bstr& taxId, std::int32_t algId, const Bstr& srcData, const Bstr& signData, Bstr* resultMsg)
        = 0;
    virtual HRESULT UsbKeyLogin(const Bstr& taxId, const Bstr& passwd, Bstr* resultMsg) = 0; // 30
    virtual HRESULT writeData(std::int32_t dataType, const Bstr& dataContent, Bstr* resultMsg) = 0;
    virtual HRESULT readData(std::int32_t dataType, Bstr* resultMsg) = 0;
    // TrGsMonitor ignores callBackFunc and answers from the key check alone.
    virtual HRESULT CheckUsbKey(const Bstr& callBackFunc, Bstr* resultMsg) = 0; // 33

protected:
    // A protected non-virtual destructor makes deleting through an ITrGsMonitor pointer a compile
    // error, so the object's lifetime goes through Release.
    ~ITrGsMonitor() = default;
};

} // namespace morrow
