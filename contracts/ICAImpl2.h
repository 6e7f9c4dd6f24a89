// ICAImpl2: the CA certificate control's dual interface, entries 7 to 52 in table order. The certificate
// core, Morrow and Nelvix call it; the control stand-in implements it.
#pragma once

#include "platform/com/Dispatch.h"

namespace certs {

using com::Bstr;
using com::HRESULT;

// The interface's identifier, turned from its text form by MakeGuid at compile time; a caller asks
// an object for this interface by it.
inline constexpr com::IID IID_ICAImpl2 = com::MakeGuid("{5F3B35DF-C289-466A-8E16-8DC45AB139B5}");
// The name under which the control is created.
inline constexpr const char* kCAControlProgId = "Control2.CAImpl2.1";

// Every operation answers one text: "OK", an error for the user beginning with "##", or a result.
// Unnamed entries only hold their places in the table.
class ICAImpl2 : public com::IDispatch {
public:
    // Table slots follow declaration order, starting at 7 after the base's entries, so moving or
    // removing any entry, Unnamed ones included, shifts every later slot.
    virtual HRESULT Unnamed7(Bstr* result) = 0;
    virtual HRESULT Unnamed8(Bstr* result) = 0;
    virtual HRESULT Unnamed9(Bstr* result) = 0;
    virtual HRESULT Unnamed10(Bstr* result) = 0;
    virtual HRESULT Unnamed11(Bstr* result) = 0;
    virtual HRESULT Unnamed12(Bstr* result) = 0;
    virtual HRESULT Unnamed13(Bstr* result) = 0;
    virtual HRESULT Unnamed14(Bstr* result) = 0;
    virtual HRESULT Unnamed15(Bstr* result) = 0;
    virtual HRESULT Unnamed16(Bstr* result) = 0;
    virtual HRESULT Unnamed17(Bstr* result) = 0;
    // The encryption certificate and key come first here, while ImportCertbyID at 44 takes the
    // signing pair first and adds a flag.
    virtual HRESULT ImportCert(const Bstr& encCert, const Bstr& encKey, const Bstr& signCert,
        const Bstr& signKey, const Bstr& pin, Bstr* result)
        = 0; // 18
    virtual HRESULT GetCertInfoEX(const Bstr& taxId, Bstr* result) = 0;
    virtual HRESULT GetCert(std::int16_t type, const Bstr& taxId, Bstr* result) = 0; // 20
    virtual HRESULT GetVersion(Bstr* result) = 0;
    // The plain operations name a key holder by taxId alone; their "2" forms from 26 to 34 take a
    // credCode right after taxId, and the two GenKeyPair forms also differ in that credCode name.
    virtual HRESULT DeleteCertbyID(const Bstr& taxId, const Bstr& pin, Bstr* result) = 0;
    // The pin comes before taxId here and in CheckPin2, ResetPin and ResetPin2, but after taxId in
    // DeleteCertbyID.
    virtual HRESULT CheckPin(const Bstr& pin, const Bstr& taxId, Bstr* result) = 0;
    // Besides oldPin and newPin, a separate pin is passed first.
    virtual HRESULT ResetPin(const Bstr& pin, const Bstr& taxId, const Bstr& oldPin, const Bstr& newPin,
        Bstr* result)
        = 0; // 24
    virtual HRESULT SetLogParam(const Bstr& logPath, const Bstr& logLevel, Bstr* result) = 0;
    virtual HRESULT EncryptData2(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
        const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* result)
        = 0;
    virtual HRESULT GetCertInfoEX2(const Bstr& taxId, const Bstr& credCode, Bstr* result) = 0;
    virtual HRESULT GenKeyPair2(
        const Bstr& taxId, const Bstr& credCode2, const Bstr& priPin, const Bstr& nModule, Bstr* result)
        = 0; // 28
    virtual HRESULT ExportPubKey2(const Bstr& taxId, const Bstr& credCode, Bstr* result) = 0;
    // The algorithm is a 32-bit number, placed between the names and the data; SignData and
    // VerifySignData pass it after taxId.
    virtual HRESULT SignData2(const Bstr& taxId, const Bstr& credCode, std::int32_t algId, const Bstr& inData,
        Bstr* result)
        = 0; // 30
    virtual HRESULT GetCert2(std::int16_t type, const Bstr& taxId, const Bstr& credCode, Bstr* result) = 0;
    virtual HRESULT DeleteCertbyID2(const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* result)
        = 0;
    virtual HRESULT CheckPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, Bstr* result) = 0;
    virtual HRESULT ResetPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, const Bstr& oldPin,
        const Bstr& newPin, Bstr* result)
        = 0; // 34
    virtual HRESULT GetCertSubject(Bstr* result) = 0;
    virtual HRESULT GenKeyPair(const Bstr& taxId, const Bstr& priPin, const Bstr& nModule, Bstr* result) = 0;
    virtual HRESULT ExportPubKey(const Bstr& taxId, Bstr* result) = 0;
    virtual HRESULT SignData(const Bstr& taxId, std::int32_t algId, const Bstr& inData, Bstr* result)
        = 0; // 38
    virtual HRESULT Unnamed39(Bstr* result) = 0;
    virtual HRESULT Unnamed40(Bstr* result) = 0;
    virtual HRESULT CheckUsbKeyDriver(Bstr* result) = 0; // 41
    virtual HRESULT Unnamed42(Bstr* result) = 0;
    virtual HRESULT Unnamed43(Bstr* result) = 0;
    virtual HRESULT ImportCertbyID(const Bstr& taxId, std::int32_t flag, const Bstr& signCert,
        const Bstr& signKey, const Bstr& encCert, const Bstr& encKey, const Bstr& pin, Bstr* result)
        = 0; // 44
    virtual HRESULT QueryUsbKey(const Bstr& text, Bstr* result) = 0;
    virtual HRESULT VerifySignData(
        const Bstr& taxId, std::int32_t algId, const Bstr& srcData, const Bstr& signData, Bstr* result)
        = 0; // 46
    virtual HRESULT UsbKeyLogin(const Bstr& taxId, const Bstr& passwd, Bstr* result) = 0;
    // dataType is a 32-bit selector; readData takes the same selector to read back.
    virtual HRESULT writeData(std::int32_t dataType, const Bstr& dataContent, Bstr* result) = 0; // 48
    virtual HRESULT readData(std::int32_t dataType, Bstr* result) = 0;
    virtual HRESULT EncryptData(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
        const Bstr& taxId, const Bstr& certPin, Bstr* result)
        = 0; // 50
    virtual HRESULT Unnamed51(Bstr* result) = 0;
    virtual HRESULT GetAllCertInfoEX(const Bstr& pin, const Bstr& taxId, Bstr* result) = 0; // 52

protected:
    // Protected and non-virtual, so no object can be deleted through an ICAImpl2 pointer.
    ~ICAImpl2() = default;
};

} // namespace certs
