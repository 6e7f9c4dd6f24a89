// The control's COM object: ICAImpl2 over ControlService, UTF-16 at the boundary, nothing thrown out.
#pragma once

#include "ControlService.h"

#include "contracts/ICAImpl2.h"
#include "platform/com/DispatchObject.h"

#include <functional>

namespace cacontrol {

// Each entry converts its UTF-16 arguments with U8, runs one ControlService method through Run or
// RunWithCredCode, and returns the UTF-8 answer as UTF-16 text; failures become error texts from
// the service rather than escaping exceptions.
class CAImpl2 final : public com::DispatchObject<certs::ICAImpl2> {
public:
    // Certificates under the application-data folder, the install folder of the fixed-path table, and the
    // token library from this library's own folder.
    CAImpl2();
    // Uses the given service as is, in place of the one the default constructor builds from
    // machine paths.
    explicit CAImpl2(std::unique_ptr<ControlService> service);

    using Bstr = com::Bstr;
    using HRESULT = com::HRESULT;

    // Unnamed7 to Unnamed17 fill entries 7 to 17, so ImportCert is entry 18 and gets DISPID 18 − 6
    // = 12 in kMethods.
    HRESULT Unnamed7(Bstr* result) override;
    HRESULT Unnamed8(Bstr* result) override;
    HRESULT Unnamed9(Bstr* result) override;
    HRESULT Unnamed10(Bstr* result) override;
    HRESULT Unnamed11(Bstr* result) override;
    HRESULT Unnamed12(Bstr* result) override;
    HRESULT Unnamed13(Bstr* result) override;
    HRESULT Unnamed14(Bstr* result) override;
    HRESULT Unnamed15(Bstr* result) override;
    HRESULT Unnamed16(Bstr* result) override;
    HRESULT Unnamed17(Bstr* result) override;
    HRESULT ImportCert(const Bstr& encCert, const Bstr& encKey, const Bstr& signCert, const Bstr& signKey,
        const Bstr& pin, Bstr* result) override;
    HRESULT GetCertInfoEX(const Bstr& taxId, Bstr* result) override;
    HRESULT GetCert(std::int16_t type, const Bstr& taxId, Bstr* result) override;
    HRESULT GetVersion(Bstr* result) override;
    HRESULT DeleteCertbyID(const Bstr& taxId, const Bstr& pin, Bstr* result) override;
    HRESULT CheckPin(const Bstr& pin, const Bstr& taxId, Bstr* result) override;
    HRESULT ResetPin(
        const Bstr& pin, const Bstr& taxId, const Bstr& oldPin, const Bstr& newPin, Bstr* result) override;
    HRESULT SetLogParam(const Bstr& logPath, const Bstr& logLevel, Bstr* result) override;
    HRESULT EncryptData2(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath, const Bstr& taxId,
        const Bstr& credCode, const Bstr& pin, Bstr* result) override;
    HRESULT GetCertInfoEX2(const Bstr& taxId, const Bstr& credCode, Bstr* result) override;
    // credCode2 is an ordinary argument forwarded to the service; this entry is not wrapped in
    // RunWithCredCode.
    HRESULT GenKeyPair2(const Bstr& taxId, const Bstr& credCode2, const Bstr& priPin, const Bstr& nModule,
        Bstr* result) override;
    HRESULT ExportPubKey2(const Bstr& taxId, const Bstr& credCode, Bstr* result) override;
    HRESULT SignData2(const Bstr& taxId, const Bstr& credCode, std::int32_t algId, const Bstr& inData,
        Bstr* result) override;
    HRESULT GetCert2(std::int16_t type, const Bstr& taxId, const Bstr& credCode, Bstr* result) override;
    HRESULT DeleteCertbyID2(const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* result) override;
    HRESULT CheckPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, Bstr* result) override;
    HRESULT ResetPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, const Bstr& oldPin,
        const Bstr& newPin, Bstr* result) override;
    HRESULT GetCertSubject(Bstr* result) override;
    HRESULT GenKeyPair(const Bstr& taxId, const Bstr& priPin, const Bstr& nModule, Bstr* result) override;
    HRESULT ExportPubKey(const Bstr& taxId, Bstr* result) override;
    HRESULT SignData(const Bstr& taxId, std::int32_t algId, const Bstr& inData, Bstr* result) override;
    // Unnamed39 and Unnamed40 sit between SignData (entry 38, DISPID 32) and CheckUsbKeyDriver
    // (entry 41, DISPID 35), which is why DISPIDs 33 and 34 have no row.
    HRESULT Unnamed39(Bstr* result) override;
    HRESULT Unnamed40(Bstr* result) override;
    HRESULT CheckUsbKeyDriver(Bstr* result) override;
    // Entries 42 and 43 leave DISPIDs 36 and 37 free, so ImportCertbyID at entry 44 is DISPID 38.
    HRESULT Unnamed42(Bstr* result) override;
    HRESULT Unnamed43(Bstr* result) override;
    HRESULT ImportCertbyID(const Bstr& taxId, std::int32_t flag, const Bstr& signCert, const Bstr& signKey,
        const Bstr& encCert, const Bstr& encKey, const Bstr& pin, Bstr* result) override;
    // text is accepted to match the interface but not used.
    HRESULT QueryUsbKey(const Bstr& text, Bstr* result) override;
    HRESULT VerifySignData(const Bstr& taxId, std::int32_t algId, const Bstr& srcData, const Bstr& signData,
        Bstr* result) override;
    HRESULT UsbKeyLogin(const Bstr& taxId, const Bstr& passwd, Bstr* result) override;
    HRESULT writeData(std::int32_t dataType, const Bstr& dataContent, Bstr* result) override;
    HRESULT readData(std::int32_t dataType, Bstr* result) override;
    HRESULT EncryptData(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath, const Bstr& taxId,
        const Bstr& certPin, Bstr* result) override;
    // Entry 51 leaves DISPID 45 free between EncryptData (44) and GetAllCertInfoEX (46).
    HRESULT Unnamed51(Bstr* result) override;
    HRESULT GetAllCertInfoEX(const Bstr& pin, const Bstr& taxId, Bstr* result) override;

private:
    // Runs one operation: converts its answer to UTF-16, logs it, and turns any escape into a "##" text.
    HRESULT Run(std::string_view name, Bstr* result, const std::function<std::string()>& call);
    // The plain operation after the credential code was accepted.
    HRESULT RunWithCredCode(std::string_view name, const Bstr& taxId, const Bstr& credCode, Bstr* result,
        const std::function<std::string()>& call);

    // Reached by every named entry through the lambdas, and also by Run itself for error texts and
    // for recording each answer.
    std::unique_ptr<ControlService> m_service;
};

} // namespace cacontrol
